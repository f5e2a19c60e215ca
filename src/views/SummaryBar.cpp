#include "views/SummaryBar.h"

#include "base/Clock.h"
#include "text/LocaleText.h"
#include "text/Numbers.h"
#include "views/PainterHighQuality.h"
#include "views/PostFigures.h"
#include "views/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace {

constexpr Theme::Length kFontSize = Theme::scaled(7);
constexpr Theme::Length kGroupSpacing = Theme::scaled(11);
constexpr Theme::Length kTotalSpacing = Theme::scaled(4);
constexpr Theme::Length kSymbolSpacing = Theme::scaled(2.5);
constexpr Theme::Length kMarkWidth = Theme::scaled(15);
constexpr Theme::Length kMarkHeight = Theme::scaled(2.5);

QFont barFont()
{
    return Theme::font(kFontSize, Theme::Weight::medium);
}

const QString& groupSymbol(qsizetype group)
{
    static const QString symbols[] = {QStringLiteral("chart.bar.fill"), QStringLiteral("flame.fill"),
                                      QStringLiteral("clock")};
    return symbols[group];
}

// The widest each text may be so that all fit in `room`: the narrow ones keep their width and
// the rest share what is left equally. Infinite when everything fits.
double sharedLimit(QList<double> widths, double room)
{
    std::sort(widths.begin(), widths.end());
    for (qsizetype i = 0; i < widths.size(); ++i) {
        const double others = double(widths.size() - i);
        if (widths[i] * others > room)
            return std::max(0.0, room / others);
        room -= widths[i];
    }
    return std::numeric_limits<double>::infinity();
}

} // namespace

SummaryBar::SummaryBar(Store& store, const SelectedTab& tab, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_tab(tab)
{
}

double SummaryBar::contentHeight() const
{
    return std::max(QFontMetricsF(barFont()).height(), Theme::symbolBox(kFontSize));
}

QString SummaryBar::totalNumber() const
{
    return compact(PostFigures::total(m_tab.posts()));
}

QString SummaryBar::typicalNumber() const
{
    return compact(PostFigures::typical(m_tab.median()));
}

QString SummaryBar::bestNumber() const
{
    const QList<Post>& posts = m_tab.posts();
    qint64 best = 0;
    if (!posts.isEmpty()) {
        best = std::max_element(posts.cbegin(), posts.cend(), [](const Post& a, const Post& b) {
                   return a.headlineCount() < b.headlineCount();
               })->headlineCount();
    }
    return compact(best);
}

QString SummaryBar::unitText() const
{
    return m_tab.usesViews() ? QStringLiteral(" views") : QStringLiteral(" likes");
}

QString SummaryBar::totalText() const
{
    return totalNumber() + unitText();
}

QString SummaryBar::typicalText() const
{
    return typicalNumber() + QStringLiteral(" typical");
}

QString SummaryBar::bestText() const
{
    return bestNumber() + QStringLiteral(" best");
}

QString SummaryBar::updatedText() const
{
    if (!m_store.lastUpdated())
        return {};
    return LocaleText::relative(*m_store.lastUpdated(), Clock::now());
}

std::optional<std::pair<QString, QString>> SummaryBar::followerParts() const
{
    const TrendState& trends = m_store.trends();
    if (trends.followersWeek)
        return std::pair(signedCompact(*trends.followersWeek), QStringLiteral(" this week"));
    if (trends.followersDay)
        return std::pair(signedCompact(*trends.followersDay), QStringLiteral(" today"));
    return std::nullopt;
}

QString SummaryBar::followerText() const
{
    const auto parts = followerParts();
    return parts ? parts->first + parts->second : QString();
}

QList<SummaryBar::PlacedText> SummaryBar::placedTexts() const
{
    const QFontMetricsF metrics(barFont());
    const double symbolSize = Theme::symbolBox(kFontSize);
    // Each text as a number and the words after it; the age is all words.
    QList<std::pair<QString, QString>> parts = {{totalNumber(), unitText()},
                                                {typicalNumber(), QStringLiteral(" typical")},
                                                {bestNumber(), QStringLiteral(" best")}};
    if (m_store.lastUpdated())
        parts.append({QString(), updatedText()});
    // The follower change follows the total, as words without a symbol.
    const bool followers = followerParts().has_value();
    if (followers)
        parts.insert(1, *followerParts());
    QStringList texts;
    for (const auto& [number, words] : parts)
        texts.append(number + words);
    const qsizetype groups = texts.size() - 1;
    const auto hasSymbol = [followers](qsizetype i) { return !(followers && i == 1); };

    // What the marks, symbols and gaps take; the texts share the rest.
    const double fixed = kMarkWidth + kTotalSpacing + double(groups) * kGroupSpacing +
                         double(groups - (followers ? 1 : 0)) * (symbolSize + kSymbolSpacing);
    QList<double> widths;
    for (const QString& text : texts)
        widths.append(metrics.horizontalAdvance(text));
    const double limit = sharedLimit(widths, width() - fixed);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (widths[i] > limit) {
            // The number gives way first: the words say what it counted.
            const auto& [number, words] = parts[i];
            const double wordsWidth = metrics.horizontalAdvance(words);
            texts[i] = number.isEmpty() || wordsWidth >= limit
                           ? metrics.elidedText(texts[i], Qt::ElideRight, limit)
                           : metrics.elidedText(number, Qt::ElideRight, limit - wordsWidth) + words;
            widths[i] = metrics.horizontalAdvance(texts[i]);
        }
    }

    const double top = height() / 2.0 - metrics.height() / 2;
    QList<PlacedText> placed(texts.size());
    placed[0] = {texts[0], QRectF(kMarkWidth + kTotalSpacing, top, widths[0], metrics.height())};
    // The groups from the trailing edge, each text right of its symbol.
    double edge = width();
    for (qsizetype i = texts.size() - 1; i >= 1; --i) {
        placed[i] = {texts[i], QRectF(edge - widths[i], top, widths[i], metrics.height())};
        edge -= widths[i] + kGroupSpacing + (hasSymbol(i) ? kSymbolSpacing + symbolSize : 0);
    }
    return placed;
}

void SummaryBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PainterHighQuality hq(painter);
    const QFont font = barFont();
    const QFontMetricsF metrics(font);
    const double middle = height() / 2.0;
    const double symbolSize = Theme::symbolBox(kFontSize);
    const QColor colour = Theme::dim;
    painter.setFont(font);
    painter.setPen(colour);
    const auto baseline = [&metrics](const QRectF& box) { return box.top() + metrics.ascent(); };

    // Total: a short light bar, then the sum with its unit.
    const QList<PlacedText> texts = placedTexts();
    const QRectF mark(0, middle - kMarkHeight / 2, kMarkWidth, kMarkHeight);
    painter.fillPath(Theme::capsule(mark), QColor(Theme::totalBar));
    painter.drawText(QPointF(texts[0].box.left(), baseline(texts[0].box)), texts[0].text);

    // The follower change, then typical, best and the age, each after its symbol.
    const qsizetype firstGroup = texts.size() > 1 && followerParts() ? 2 : 1;
    if (firstGroup == 2)
        painter.drawText(QPointF(texts[1].box.left(), baseline(texts[1].box)), texts[1].text);
    for (qsizetype i = firstGroup; i < texts.size(); ++i) {
        const QRectF& box = texts[i].box;
        const double symbolLeft = box.left() - kSymbolSpacing - symbolSize;
        Theme::paintSymbol(painter, groupSymbol(i - firstGroup), QPointF(symbolLeft + symbolSize / 2, middle),
                           symbolSize, colour);
        painter.drawText(QPointF(box.left(), baseline(box)), texts[i].text);
    }
}
