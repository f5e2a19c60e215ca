#pragma once

#include "graph/Post.h"
#include "history/HistoryChart.h"
#include "store/Store.h"
#include "views/Theme.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

// The history page that takes the place of the posts: one post's views (else likes) over its life
// over the band of the account's earlier posts at the same ages, and the followers over time. The
// figures come from the store, read off the GUI thread; the page is one focus stop whose
// accessible name carries them.
class HistoryView : public QWidget {
    Q_OBJECT

public:
    HistoryView(Store& store, std::optional<Post> post, QWidget* parent = nullptr);

    // One painted text: where it is and what it says, for tests and the accessible text.
    struct Text {
        QString text;
        QRectF rect;
        QFont font;
        Theme::Colour colour = Theme::white;
    };
    // Everything the page paints at a width, from the top.
    struct Layout {
        QList<Text> texts;
        QRectF postChart; // empty while there is no line to draw
        QRectF followerChart;
        QRectF legendBand;
        QRectF legendLine;
        double height = 0;
    };
    Layout layout(double width) const;

    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override;

    const std::optional<Post>& post() const { return m_post; }
    const std::optional<HistoryChart>& chart() const { return m_chart; }
    // Shows figures read elsewhere, in place of the store's.
    void setChart(HistoryChart chart);

    // "Views over 6 days: 12K now, 2.1× the usual at this age; followers 10.2K, +212 this week".
    QString summaryText() const;
    // What the band is made of.
    QString descriptionText() const;

Q_SIGNALS:
    // The figures arrived and are on show.
    void loaded();

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<void> load();
    bool postReady() const;
    bool followersReady() const;
    bool views() const; // else likes

    Store& m_store;
    std::optional<Post> m_post;
    std::optional<HistoryChart> m_chart;
    quint64 m_requests = 0;
};
