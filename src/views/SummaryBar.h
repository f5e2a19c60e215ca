#pragma once

#include "store/Store.h"
#include "views/SelectedTab.h"

#include <QList>
#include <QRectF>
#include <QWidget>

#include <optional>
#include <utility>

// The line under the grid: the tab's total, typical and best numbers and how old the data is.
class SummaryBar : public QWidget {
    Q_OBJECT

public:
    SummaryBar(Store& store, const SelectedTab& tab, QWidget* parent = nullptr);

    double contentHeight() const;

    // The texts as drawn now, for tests: "1.2M views", "12K typical", "48K best", "5m ago" (the
    // last empty without an update time).
    QString totalText() const;
    // With `shortWords` as where room is short: "24K typ.".
    QString typicalText(bool shortWords = false) const;
    QString bestText() const;
    QString updatedText() const;
    // The follower change from the history: "+212 this week", else "+40 today"; empty without one.
    // With `shortWords`: "+212/wk", "+40/day".
    QString followerText(bool shortWords = false) const;

    // The figures of the bar, in the order they are drawn.
    enum class Figure { total, followers, typical, best, age };

    // One text as painted: what is drawn and the box it takes, in the bar's coordinates.
    struct PlacedText {
        QString text;
        QRectF box;
        Figure figure = Figure::total;
    };
    // The texts in drawing order (total, follower change, typical, best, age) at the bar's current
    // width. Every number is drawn whole: where the texts would not fit beside each other, the
    // follower change and then the typical take their short words ("+1.9K/wk", "24K typ."), and
    // then whole figures give way, best first, then typical, then total, so that what is left
    // always fits on the bar.
    QList<PlacedText> placedTexts() const;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString totalNumber() const;
    QString typicalNumber() const;
    QString bestNumber() const;

    Store& m_store;
    const SelectedTab& m_tab;
};
