#pragma once

#include "store/Store.h"

#include <QWidget>

// The line under the grid: the tab's total, typical and best numbers and how old the data is.
class SummaryBar : public QWidget {
    Q_OBJECT

public:
    explicit SummaryBar(Store& store, QWidget* parent = nullptr);

    double contentHeight() const;

    // The texts as drawn now, for tests: "1.2M views", "12K typical", "48K best", "5m ago" (the
    // last empty without an update time).
    QString totalText() const;
    QString typicalText() const;
    QString bestText() const;
    QString updatedText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Store& m_store;
};
