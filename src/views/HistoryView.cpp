#include "views/HistoryView.h"

#include "text/Ages.h"
#include "text/Multiples.h"
#include "text/Numbers.h"
#include "views/FocusRing.h"
#include "views/Mirror.h"
#include "views/PainterHighQuality.h"
#include "views/Theme.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

constexpr Theme::Length kTitleSize = Theme::scaled(7.5);
constexpr Theme::Length kFigureSize = Theme::scaled(7.5);
constexpr Theme::Length kAxisSize = Theme::scaled(6);
constexpr Theme::Length kTitleSpacing = Theme::scaled(4);
constexpr Theme::Length kAxisSpacing = Theme::scaled(3);
constexpr Theme::Length kSectionSpacing = Theme::scaled(11);
constexpr Theme::Length kPostChartHeight = Theme::scaled(62);
constexpr Theme::Length kFollowerChartHeight = Theme::scaled(36);
constexpr Theme::Length kSwatch = Theme::scaled(7);
constexpr Theme::Length kSwatchSpacing = Theme::scaled(3);
constexpr Theme::Length kLegendSpacing = Theme::scaled(8);
constexpr Theme::Length kRingRadius{6};
constexpr double kLine = 1.6;
constexpr double kThinLine = 1;

QFont titleFont()
{
    return Theme::font(kTitleSize);
}

QFont figureFont()
{
    return Theme::font(kFigureSize, Theme::Weight::semibold);
}

QFont axisFont()
{
    return Theme::font(kAxisSize);
}

QString notEnough()
{
    //: In place of a chart of the history page that has too few samples to draw
    return QCoreApplication::translate("HistoryView", "Not enough history yet");
}

// The range a chart's vertical axis spans.
struct Range {
    double low = 0;
    double high = 1;
};

Range postRange(const HistoryChart& chart)
{
    double high = 1;
    for (const auto& [age, value] : chart.line)
        high = std::max(high, double(value));
    for (const HistoryChart::Usual& usual : chart.usual)
        high = std::max(high, usual.high);
    return {0, high};
}

Range followerRange(const HistoryChart& chart)
{
    double low = double(chart.followers.first().count);
    double high = low;
    for (const FollowerSample& sample : chart.followers) {
        low = std::min(low, double(sample.count));
        high = std::max(high, double(sample.count));
    }
    if (high - low < 1)
        return {low - 1, high + 1};
    return {low, high};
}

// Time runs the reading way: right to left, the first sample is on the right and now on the left,
// as Arabic and Hebrew charts draw it.
QPointF mapped(const QRectF& box, double x, double span, double y, const Range& range, bool backwards)
{
    const double along = box.width() * x / std::max(span, 1.0);
    return {backwards ? box.right() - along : box.left() + along,
            box.bottom() - box.height() * (y - range.low) / std::max(range.high - range.low, 1e-9)};
}

} // namespace

HistoryView::HistoryView(Store& store, std::optional<Post> post, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_post(std::move(post))
{
    setFocusPolicy(Qt::StrongFocus);
    FocusRing::setShape(this, kRingRadius);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // A refresh brings new samples.
    connect(&m_store, &Store::trendsChanged, this, [this] { load(); });
    load();
}

QCoro::Task<void> HistoryView::load()
{
    const quint64 request = ++m_requests;
    QPointer<HistoryView> self(this);
    const QString id = m_post ? m_post->id : QString();
    HistoryChart chart = co_await m_store.historyChart(id);
    // Only the newest request shows, and only on a page still there.
    if (!self || request != m_requests)
        co_return;
    setChart(std::move(chart));
}

void HistoryView::setChart(HistoryChart chart)
{
    m_chart = std::move(chart);
    updateGeometry();
    update();
    Q_EMIT loaded();
}

bool HistoryView::postReady() const
{
    return m_chart && m_chart->line.size() >= HistoryCharts::minimumPoints;
}

bool HistoryView::followersReady() const
{
    return m_chart && m_chart->followers.size() >= 2;
}

bool HistoryView::views() const
{
    return m_chart ? m_chart->views : !m_post || m_post->views.has_value();
}

HistoryView::Layout HistoryView::layout(double width) const
{
    Layout layout;
    const QFont title = titleFont();
    const QFont figure = figureFont();
    const QFont axis = axisFont();
    const QFontMetricsF titleMetrics(title);
    const QFontMetricsF figureMetrics(figure);
    const QFontMetricsF axisMetrics(axis);
    //: In place of the history page's charts while their figures are read
    const QString waiting = m_chart ? notEnough() : tr("Reading the history…");
    double y = 0;

    // A title on the left with its figure on the right, or below it when both do not fit.
    const auto heading = [&](const QString& left, const QString& right) {
        const double leftWidth = titleMetrics.horizontalAdvance(left);
        const double rightWidth = std::min(width, figureMetrics.horizontalAdvance(right));
        const double line = std::max(titleMetrics.height(), figureMetrics.height());
        layout.texts.append({left, QRectF(0, y, leftWidth, line), title, Theme::label});
        if (right.isEmpty()) {
            y += line;
            return;
        }
        if (leftWidth + Theme::controlSpacing + rightWidth > width)
            y += line;
        const QString shown = figureMetrics.elidedText(right, Qt::ElideRight, width);
        layout.texts.append({shown, QRectF(width - rightWidth, y, rightWidth, line), figure, Theme::white});
        y += line;
    };
    // The chart's box with its value labels on the left and its time labels below; a text in
    // its place when there is nothing to draw.
    const auto chartBox = [&](double height, bool ready, const QString& top, const QString& bottom,
                              const QString& start, const QString& end) {
        if (!ready) {
            const QSizeF size = Theme::wrappedSize(title, waiting, width);
            layout.texts.append({waiting,
                                 QRectF((width - size.width()) / 2, y + (height - size.height()) / 2,
                                        size.width(), size.height()),
                                 title, Theme::dim});
            y += std::max(height, size.height());
            return QRectF();
        }
        const double labels =
            std::max(axisMetrics.horizontalAdvance(top), axisMetrics.horizontalAdvance(bottom));
        const double left = labels + kAxisSpacing;
        const double chartHeight = std::max(double(height), 2 * axisMetrics.height());
        const QRectF box(left, y, width - left, chartHeight);
        layout.texts.append({top,
                             QRectF(labels - axisMetrics.horizontalAdvance(top), y,
                                    axisMetrics.horizontalAdvance(top), axisMetrics.height()),
                             axis, Theme::dim});
        layout.texts.append(
            {bottom,
             QRectF(labels - axisMetrics.horizontalAdvance(bottom), box.bottom() - axisMetrics.height(),
                    axisMetrics.horizontalAdvance(bottom), axisMetrics.height()),
             axis, Theme::dim});
        y += chartHeight + kAxisSpacing / 2;
        layout.texts.append({start,
                             QRectF(left, y, axisMetrics.horizontalAdvance(start), axisMetrics.height()),
                             axis, Theme::dim});
        const double endWidth = axisMetrics.horizontalAdvance(end);
        layout.texts.append(
            {end, QRectF(width - endWidth, y, endWidth, axisMetrics.height()), axis, Theme::dim});
        y += axisMetrics.height();
        return box;
    };

    // The post
    QString postFigure;
    if (postReady()) {
        const QString now = compact(m_chart->line.last().second);
        if (m_chart->multiple)
            //: History page, beside the post's heading: its number now and how many times the usual
            //: (median of earlier posts at its age) it is; %2 is "2.1×"
            postFigure = tr("%1 now · %2 usual").arg(now, Multiples::times(*m_chart->multiple));
        else
            //: History page, beside the post's heading: its number now ("12K")
            postFigure = tr("%1 now").arg(now);
    }
    if (views())
        //: History page: the heading of the post's chart of views
        heading(tr("this post · views"), postFigure);
    else
        //: History page: the heading of the post's chart of likes
        heading(tr("this post · likes"), postFigure);
    y += kTitleSpacing;
    QString top, start, end;
    if (postReady()) {
        top = compact(qint64(std::round(postRange(*m_chart).high)));
        //: Under the left end of the post's chart: the time it was published; one short word
        start = tr("published");
        end = Ages::shortText(m_chart->age());
    }
    layout.postChart = chartBox(kPostChartHeight, postReady(), top, QStringLiteral("0"), start, end);

    // Its legend, flowing onto a second line when it must.
    if (postReady()) {
        y += kAxisSpacing;
        const int peers =
            m_chart->usual.isEmpty()
                ? 0
                : std::max_element(m_chart->usual.begin(), m_chart->usual.end(),
                                   [](const auto& a, const auto& b) { return a.peers < b.peers; })
                      ->peers;
        QString bandText;
        if (m_chart->usual.isEmpty())
            //: Legend of the post's chart when there is no band of earlier posts
            bandText = tr("too few earlier posts to compare yet");
        else
            //: Legend of the band on the post's chart: the middle half (25th to 75th percentile) of the
            //: earlier posts at each age
            bandText = tr("usual: middle half of %1 earlier posts at each age", nullptr, peers).arg(peers);
        //: Legend of the post's own line on its chart
        const QString lineText = tr("this post");
        const double line = axisMetrics.height();
        double x = 0;
        const auto item = [&](const QString& text, QRectF* swatch) {
            const double textWidth =
                std::min(width - kSwatch - kSwatchSpacing, axisMetrics.horizontalAdvance(text));
            const double itemWidth = kSwatch + kSwatchSpacing + textWidth;
            if (x > 0 && x + itemWidth > width) {
                x = 0;
                y += line;
            }
            *swatch = QRectF(x, y + (line - kSwatch) / 2, kSwatch, kSwatch);
            layout.texts.append({axisMetrics.elidedText(text, Qt::ElideRight, textWidth),
                                 QRectF(x + kSwatch + kSwatchSpacing, y, textWidth, line), axis, Theme::dim});
            x += itemWidth + kLegendSpacing;
        };
        item(lineText, &layout.legendLine);
        item(bandText, &layout.legendBand);
        y += line;
    }
    y += kSectionSpacing;

    // The followers
    QString followerFigure;
    if (followersReady()) {
        followerFigure = compact(m_chart->followers.last().count);
        if (m_chart->followersWeek)
            //: History page, beside the followers' heading: their number and the change over the last seven
            //: days ("10.2K · +212 this week")
            followerFigure =
                tr("%1 · %2 this week").arg(followerFigure, signedCompact(*m_chart->followersWeek));
    }
    //: History page: the heading of the followers' chart
    heading(tr("followers"), followerFigure);
    y += kTitleSpacing;
    QString bottom;
    top.clear();
    start.clear();
    end.clear();
    if (followersReady()) {
        const Range range = followerRange(*m_chart);
        top = compact(qint64(std::round(range.high)));
        bottom = compact(qint64(std::round(range.low)));
        const qint64 span = m_chart->followers.last().time - m_chart->followers.first().time;
        //: Under the left end of the followers' chart: how long ago its first sample is; %1 is "6d"
        start = tr("%1 ago").arg(Ages::shortText(span));
        //: Under the right end of the followers' chart; one short word
        end = tr("now");
    }
    layout.followerChart = chartBox(kFollowerChartHeight, followersReady(), top, bottom, start, end);
    layout.height = std::ceil(y);

    // Laid out left to right; right to left the page turns round: titles on the right, value
    // labels right of the charts, "published" and the first sample under their right ends.
    const Mirror mirror(layoutDirection(), width);
    if (mirror.on()) {
        for (Text& text : layout.texts)
            text.rect = mirror.rect(text.rect);
        for (QRectF* box :
             {&layout.postChart, &layout.followerChart, &layout.legendBand, &layout.legendLine}) {
            if (!box->isNull())
                *box = mirror.rect(*box);
        }
    }
    return layout;
}

int HistoryView::heightForWidth(int width) const
{
    return int(layout(width).height);
}

QSize HistoryView::sizeHint() const
{
    const int width = int(std::round(Theme::contentWidth));
    return {width, heightForWidth(width)};
}

void HistoryView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The texts are worded as they are laid out; new words may take other lines.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange) {
        updateGeometry();
        update();
    }
}

void HistoryView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PainterHighQuality hq(painter);
    const Layout shown = layout(width());
    const bool backwards = layoutDirection() == Qt::RightToLeft;
    const TextDirection sentences(painter, TextDirection::sentences(layoutDirection(), painter));

    for (const QRectF& box : {shown.postChart, shown.followerChart}) {
        if (box.isEmpty())
            continue;
        painter.setPen(QPen(QColor(Theme::historyAxis), kThinLine));
        painter.drawLine(QPointF(box.left(), box.bottom()), QPointF(box.right(), box.bottom()));
    }

    if (!shown.postChart.isEmpty()) {
        const QRectF& box = shown.postChart;
        const Range range = postRange(*m_chart);
        const double span = double(m_chart->age());
        if (!m_chart->usual.isEmpty()) {
            QPainterPath band;
            QPainterPath median;
            for (qsizetype i = 0; i < m_chart->usual.size(); ++i) {
                const HistoryChart::Usual& usual = m_chart->usual[i];
                const QPointF high = mapped(box, double(usual.age), span, usual.high, range, backwards);
                const QPointF middle = mapped(box, double(usual.age), span, usual.median, range, backwards);
                if (i == 0) {
                    band.moveTo(high);
                    median.moveTo(middle);
                } else {
                    band.lineTo(high);
                    median.lineTo(middle);
                }
            }
            for (qsizetype i = m_chart->usual.size() - 1; i >= 0; --i) {
                const HistoryChart::Usual& usual = m_chart->usual[i];
                band.lineTo(mapped(box, double(usual.age), span, usual.low, range, backwards));
            }
            band.closeSubpath();
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(Theme::whiteHistoryBand));
            painter.drawPath(band);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(QColor(Theme::historyMedian), kThinLine, Qt::DashLine, Qt::FlatCap));
            painter.drawPath(median);
        }
        QPainterPath line;
        for (qsizetype i = 0; i < m_chart->line.size(); ++i) {
            const auto& [age, value] = m_chart->line[i];
            const QPointF point = mapped(box, double(age), span, double(value), range, backwards);
            if (i == 0)
                line.moveTo(point);
            else
                line.lineTo(point);
        }
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(Theme::historyPost), kLine, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(line);

        // The legend's swatches: the line's colour, the band with its median.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(Theme::historyPost));
        painter.drawRoundedRect(shown.legendLine.adjusted(0, kSwatch * 0.35, 0, -kSwatch * 0.35), 1, 1);
        painter.setBrush(QColor(Theme::whiteHistoryBand));
        painter.drawRect(shown.legendBand);
        painter.setPen(QPen(QColor(Theme::historyMedian), kThinLine, Qt::DashLine, Qt::FlatCap));
        painter.drawLine(QPointF(shown.legendBand.left(), shown.legendBand.center().y()),
                         QPointF(shown.legendBand.right(), shown.legendBand.center().y()));
    }

    if (!shown.followerChart.isEmpty()) {
        const QRectF& box = shown.followerChart;
        const Range range = followerRange(*m_chart);
        const qint64 first = m_chart->followers.first().time;
        const double span = double(m_chart->followers.last().time - first);
        QPainterPath line;
        for (qsizetype i = 0; i < m_chart->followers.size(); ++i) {
            const FollowerSample& sample = m_chart->followers[i];
            const QPointF point =
                mapped(box, double(sample.time - first), span, double(sample.count), range, backwards);
            if (i == 0)
                line.moveTo(point);
            else
                line.lineTo(point);
        }
        painter.setBrush(Qt::NoBrush);
        painter.setPen(
            QPen(QColor(Theme::historyFollowers), kLine, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(line);
    }

    for (const Text& text : shown.texts) {
        painter.setFont(text.font);
        painter.setPen(text.colour);
        if (text.text.contains(u' ') && text.rect.height() > QFontMetricsF(text.font).height() * 1.5)
            // The extra pixel of room stays on the trailing side.
            Theme::paintWrapped(painter, text.font, text.text,
                                QPointF(text.rect.left() - (backwards ? 1 : 0), text.rect.top()),
                                text.rect.width() + 1);
        else
            painter.drawText(QPointF(text.rect.left(), text.rect.top() + QFontMetricsF(text.font).ascent()),
                             text.text);
    }
}

QString HistoryView::summaryText() const
{
    // Read out by screen readers as the page's name.
    if (!m_chart)
        return tr("History: reading the history");
    QString post;
    if (!postReady()) {
        post = views() ? tr("Views: not enough history yet") : tr("Likes: not enough history yet");
    } else {
        const QString age = Ages::spokenText(m_chart->age());
        const QString now = compact(m_chart->line.last().second);
        if (m_chart->multiple) {
            const QString times = Multiples::times(*m_chart->multiple);
            //: Spoken: %1 is the post's age ("6 days"), %2 its number now, %3 how many times the usual
            //: ("2.1×")
            post = views() ? tr("Views over %1: %2 now, %3 the usual at this age").arg(age, now, times)
                           //: Spoken: %1 is the post's age ("6 days"), %2 its number now, %3 how many times
                           //: the usual ("2.1×")
                           : tr("Likes over %1: %2 now, %3 the usual at this age").arg(age, now, times);
        } else {
            //: Spoken: %1 is the post's age ("6 days"), %2 its number now
            post = views() ? tr("Views over %1: %2 now, too few earlier posts to compare").arg(age, now)
                           //: Spoken: %1 is the post's age ("6 days"), %2 its number now
                           : tr("Likes over %1: %2 now, too few earlier posts to compare").arg(age, now);
        }
    }
    QString followers;
    if (!followersReady()) {
        followers = tr("followers: not enough history yet");
    } else {
        const QString count = compact(m_chart->followers.last().count);
        if (m_chart->followersWeek)
            //: Spoken: the followers' number and its change over the last seven days ("+212")
            followers = tr("followers %1, %2 this week").arg(count, signedCompact(*m_chart->followersWeek));
        else
            followers = tr("followers %1").arg(count);
    }
    //: Spoken: the post's part, then the followers' part
    return tr("%1; %2").arg(post, followers);
}

QString HistoryView::descriptionText() const
{
    if (!postReady() || m_chart->usual.isEmpty())
        return {};
    const HistoryChart::Usual& usual = m_chart->usual.last();
    //: Spoken description of the post's chart: %1 is the number of earlier posts, %2 their median, %3 to %4
    //: the middle half
    return tr("The usual is the median of %1 earlier posts at the same age, %2; the middle half of "
              "them had %3 to %4.",
              nullptr, usual.peers)
        .arg(QString::number(usual.peers), compact(qint64(std::round(usual.median))),
             compact(qint64(std::round(usual.low))), compact(qint64(std::round(usual.high))));
}
