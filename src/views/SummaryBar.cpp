#include "views/SummaryBar.h"

#include "desktop/Clock.h"
#include "desktop/LocaleText.h"
#include "store/Statistics.h"
#include "views/PainterHighQuality.h"
#include "views/PostFigures.h"
#include "views/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

constexpr double kFontSize = Theme::scaled(7);
constexpr double kGroupSpacing = Theme::scaled(11);
constexpr double kTotalSpacing = Theme::scaled(4);
constexpr double kSymbolSpacing = Theme::scaled(2.5);
constexpr double kMarkWidth = Theme::scaled(15);
constexpr double kMarkHeight = Theme::scaled(2.5);

QFont barFont()
{
    return Theme::font(kFontSize, Theme::Weight::medium);
}

} // namespace

SummaryBar::SummaryBar(Store& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
{
}

double SummaryBar::contentHeight() const
{
    return std::max(QFontMetricsF(barFont()).height(), Theme::symbolBox(kFontSize));
}

QString SummaryBar::totalText() const
{
    qint64 total = 0;
    for (const Post& post : m_store.posts(m_store.tab()))
        total += post.value();
    return compact(total) + u' ' + (m_store.usesViews() ? QStringLiteral("views") : QStringLiteral("likes"));
}

QString SummaryBar::typicalText() const
{
    return PostFigures::typicalText(m_store.median()) + QStringLiteral(" typical");
}

QString SummaryBar::bestText() const
{
    const QList<Post> posts = m_store.posts(m_store.tab());
    qint64 best = 0;
    if (!posts.isEmpty()) {
        best = std::max_element(posts.cbegin(), posts.cend(), [](const Post& a, const Post& b) {
                   return a.value() < b.value();
               })->value();
    }
    return compact(best) + QStringLiteral(" best");
}

QString SummaryBar::updatedText() const
{
    if (!m_store.lastUpdated())
        return {};
    return LocaleText::relative(*m_store.lastUpdated(), Clock::now());
}

void SummaryBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PainterHighQuality hq(painter);
    const QFont font = barFont();
    const QFontMetricsF metrics(font);
    const double middle = height() / 2.0;
    const double baseline = middle - metrics.height() / 2 + metrics.ascent();
    const double symbolSize = Theme::symbolBox(kFontSize);
    const QColor colour = Theme::dim;
    painter.setFont(font);
    painter.setPen(colour);

    // Total: a short light bar, then the sum with its unit.
    const QRectF mark(0, middle - kMarkHeight / 2, kMarkWidth, kMarkHeight);
    painter.fillPath(Theme::capsule(mark), QColor(Theme::totalBar));
    painter.drawText(QPointF(mark.right() + kTotalSpacing, baseline), totalText());

    // Right-hand groups, laid out from the trailing edge: typical, best, then the age.
    struct Group {
        QString symbol;
        QString text;
    };
    QList<Group> groups = {{QStringLiteral("chart.bar.fill"), typicalText()},
                           {QStringLiteral("flame.fill"), bestText()}};
    if (m_store.lastUpdated())
        groups.append({QStringLiteral("clock"), updatedText()});

    double right = width();
    for (auto group = groups.crbegin(); group != groups.crend(); ++group) {
        const double textWidth = metrics.horizontalAdvance(group->text);
        const double left = right - textWidth - kSymbolSpacing - symbolSize;
        Theme::paintSymbol(painter, group->symbol, QPointF(left + symbolSize / 2, middle), symbolSize,
                           colour);
        painter.drawText(QPointF(right - textWidth, baseline), group->text);
        right = left - kGroupSpacing;
    }
}
