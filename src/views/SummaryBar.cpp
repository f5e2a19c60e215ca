#include "views/SummaryBar.h"

#include "base/Clock.h"
#include "text/LocaleText.h"
#include "text/Numbers.h"
#include "views/Mirror.h"
#include "views/PainterHighQuality.h"
#include "views/Plurals.h"
#include "views/PostFigures.h"
#include "views/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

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

bool hasSymbol(SummaryBar::Figure figure)
{
    return figure != SummaryBar::Figure::total && figure != SummaryBar::Figure::followers;
}

const QString& symbolOf(SummaryBar::Figure figure)
{
    static const QString typical = QStringLiteral("chart.bar.fill");
    static const QString best = QStringLiteral("flame.fill");
    static const QString age = QStringLiteral("clock");
    return figure == SummaryBar::Figure::typical ? typical : figure == SummaryBar::Figure::best ? best : age;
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

QString SummaryBar::totalText() const
{
    const int n = Plurals::count(PostFigures::total(m_tab.posts()));
    // The bar's words are short: the bar drops whole figures where they do not fit.
    if (m_tab.usesViews())
        //: Summary bar: the tab's views added up; %1 is the number as shown ("1.2M")
        return tr("%1 views", nullptr, n).arg(totalNumber());
    //: Summary bar: the tab's likes added up; %1 is the number as shown ("1.2M")
    return tr("%1 likes", nullptr, n).arg(totalNumber());
}

QString SummaryBar::typicalText(bool shortWords) const
{
    if (shortWords)
        //: Summary bar, where room is short: "typical" cut short; %1 is the median post's number ("12K")
        return tr("%1 typ.").arg(typicalNumber());
    //: Summary bar: the number of the account's median (typical) post, "12K typical"; a word or two
    return tr("%1 typical").arg(typicalNumber());
}

QString SummaryBar::bestText() const
{
    //: Summary bar: the number of the tab's best post, "48K best"; one short word
    return tr("%1 best").arg(bestNumber());
}

QString SummaryBar::updatedText() const
{
    if (!m_store.lastUpdated())
        return {};
    return LocaleText::relative(*m_store.lastUpdated(), Clock::now());
}

QString SummaryBar::followerText(bool shortWords) const
{
    const TrendState& trends = m_store.trends();
    if (trends.followersWeek && shortWords)
        //: Summary bar, where room is short: the follower change this week; %1 is "+212"
        return tr("%1/wk").arg(signedCompact(*trends.followersWeek));
    if (trends.followersWeek)
        //: Summary bar: the follower change over the last seven days; %1 is "+212"
        return tr("%1 this week").arg(signedCompact(*trends.followersWeek));
    if (trends.followersDay && shortWords)
        //: Summary bar, where room is short: the follower change today; %1 is "+40"
        return tr("%1/day").arg(signedCompact(*trends.followersDay));
    if (trends.followersDay)
        //: Summary bar: the follower change today; %1 is "+40"
        return tr("%1 today").arg(signedCompact(*trends.followersDay));
    return {};
}

QList<SummaryBar::PlacedText> SummaryBar::placedTexts() const
{
    const QFontMetricsF metrics(barFont());
    const double symbolSize = Theme::symbolBox(kFontSize);
    // Each text with its shorter words where there are any.
    struct Part {
        Figure figure;
        QString words;
        QString shorter;
        QString text() const { return words; }
    };
    QList<Part> parts = {{Figure::total, totalText(), {}}};
    if (const QString change = followerText(); !change.isEmpty())
        parts.append({Figure::followers, change, followerText(true)});
    parts.append({Figure::typical, typicalText(), typicalText(true)});
    parts.append({Figure::best, bestText(), {}});
    if (m_store.lastUpdated())
        parts.append({Figure::age, updatedText(), {}});

    const auto needed = [&] {
        double sum = 0;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            sum += metrics.horizontalAdvance(parts[i].text()) + (i > 0 ? double(kGroupSpacing) : 0);
            if (parts[i].figure == Figure::total)
                sum += kMarkWidth + kTotalSpacing;
            if (hasSymbol(parts[i].figure))
                sum += symbolSize + kSymbolSpacing;
        }
        return sum;
    };
    // A number is never cut. Short words go first; then the figures the rest of the panel
    // already tells: the best is a tile of the grid, the typical is what the hero's and the
    // tiles' multiples compare with, the total adds up the grid. The follower change and the age
    // are said nowhere else, so they stay longest.
    enum class Step { shorten, drop };
    constexpr std::pair<Step, Figure> steps[] = {
        {Step::shorten, Figure::followers}, {Step::shorten, Figure::typical}, {Step::drop, Figure::best},
        {Step::drop, Figure::typical},      {Step::drop, Figure::total},      {Step::drop, Figure::age},
        {Step::drop, Figure::followers}};
    for (const auto& next : steps) {
        if (needed() <= width())
            break;
        // Not a structured binding: clang before 16 cannot capture one.
        const Figure figure = next.second;
        const auto of = [figure](const Part& part) { return part.figure == figure; };
        if (next.first == Step::drop) {
            parts.removeIf(of);
        } else if (const auto part = std::find_if(parts.begin(), parts.end(), of);
                   part != parts.end() && !part->shorter.isEmpty()) {
            part->words = part->shorter;
        }
    }

    // The total after its mark on the leading side, the rest from the trailing edge, each text
    // after its symbol; laid out left to right, then turned round for a right-to-left panel.
    const Mirror mirror(layoutDirection(), width());
    const double top = height() / 2.0 - metrics.height() / 2;
    QList<PlacedText> placed(parts.size());
    double edge = width();
    for (qsizetype i = parts.size() - 1; i >= 0; --i) {
        const QString text = parts[i].text();
        const double textWidth = metrics.horizontalAdvance(text);
        const Figure figure = parts[i].figure;
        if (figure == Figure::total) {
            placed[i] = {text,
                         mirror.rect(QRectF{kMarkWidth + kTotalSpacing, top, textWidth, metrics.height()}),
                         figure};
            continue;
        }
        placed[i] = {text, mirror.rect(QRectF{edge - textWidth, top, textWidth, metrics.height()}), figure};
        edge -= textWidth + kGroupSpacing + (hasSymbol(figure) ? kSymbolSpacing + symbolSize : 0);
    }
    return placed;
}

void SummaryBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Its texts are worded as they are painted.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange)
        update();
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
    const Mirror mirror(layoutDirection(), width());
    const TextDirection sentences(painter, TextDirection::sentences(layoutDirection(), painter));

    // The total after a short light bar; typical, best and the age each after its symbol.
    for (const PlacedText& placed : placedTexts()) {
        const QRectF& box = placed.box;
        if (placed.figure == Figure::total) {
            const QRectF mark(0, middle - kMarkHeight / 2, kMarkWidth, kMarkHeight);
            painter.fillPath(Theme::capsule(mirror.rect(mark)), QColor(Theme::totalBar));
        }
        if (hasSymbol(placed.figure)) {
            // Before the text in reading order: on its right, right to left.
            const double symbolLeft =
                mirror.on() ? box.right() + kSymbolSpacing : box.left() - kSymbolSpacing - symbolSize;
            Theme::paintSymbol(painter, symbolOf(placed.figure), QPointF(symbolLeft + symbolSize / 2, middle),
                               symbolSize, colour);
        }
        painter.drawText(QPointF(box.left(), box.top() + metrics.ascent()), placed.text);
    }
}
