#include "views/Hero.h"

#include "desktop/DesktopServices.h"
#include "desktop/LocaleText.h"
#include "store/Statistics.h"
#include "views/Animation.h"
#include "views/CapsuleButton.h"
#include "views/PainterHighQuality.h"
#include "views/PostFigures.h"
#include "views/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr double kColumnSpacing = Theme::scaled(12);
constexpr double kHeadingSize = Theme::scaled(7.5);
constexpr double kLeftSpacing = Theme::scaled(1);
constexpr double kRightSpacing = Theme::scaled(3);
constexpr double kNumberSize = Theme::scaled(32);
constexpr double kNumberUnitSize = Theme::scaled(11);
constexpr double kNumberUnitSpacing = Theme::scaled(3);
constexpr double kValueSize = Theme::scaled(20);
constexpr double kSmallSize = Theme::scaled(7);
constexpr double kDot = Theme::scaled(5);
constexpr double kValueSpacing = Theme::scaled(4);
constexpr double kIndent = Theme::scaled(9); // under the value, past the dot and its spacing
constexpr double kStatSpacing = Theme::scaled(5);
constexpr double kStatSymbolSize = Theme::scaled(5);
constexpr double kStatInnerSpacing = Theme::scaled(1.5);
constexpr double kOpenTop = Theme::scaled(2);

QFont headingFont()
{
    return Theme::font(kHeadingSize);
}

QFont numberFont()
{
    return Theme::font(kNumberSize, Theme::Weight::semibold);
}

QFont smallFont()
{
    return Theme::font(kSmallSize);
}

} // namespace

Hero::Hero(Store& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_number(numberFont(), [this] { update(); })
    , m_openButton(new CapsuleButton(Theme::openButton, this))
{
    const Theme::CapsuleStyle& open = Theme::openButton;
    m_openButton->setParts({
        CapsuleButton::Part::symbolPart(QStringLiteral("play.rectangle.fill"),
                                        Theme::symbolBox(open.fontSize), open.foreground),
        CapsuleButton::Part::textPart(QStringLiteral("Open"),
                                      Theme::font(open.fontSize, Theme::Weight::semibold), open.foreground),
    });
    m_openButton->setCursor(Qt::PointingHandCursor);
    connect(m_openButton, &QAbstractButton::clicked, this, [this] {
        if (m_focus && m_focus->permalink)
            DesktopServices::openPostLink(*m_focus->permalink);
    });
    m_openButton->hide();
}

void Hero::setFocusPost(const std::optional<Post>& focus, bool hovered, bool animated)
{
    if (animated && !Animations::instant()) {
        m_previous = textsImage();
        m_fade.start([this] { update(); }, 0, 1, Theme::transitionMs);
    } else {
        m_fade.stop();
        m_previous = QImage();
    }
    m_focus = focus;
    m_hovered = hovered;
    m_number.setText(numberText(), animated, Theme::transitionMs);
    m_openButton->setVisible(m_focus.has_value());
    placeOpenButton();
    update();
}

QString Hero::headingText() const
{
    if (m_hovered)
        return QStringLiteral("this post");
    return m_store.tab() == Store::Tab::trials ? QStringLiteral("latest trial")
                                               : QStringLiteral("latest post");
}

QString Hero::numberText() const
{
    if (!m_focus)
        return QStringLiteral("–");
    // A count too long for its column gives way before it reaches the right-hand one.
    const QFontMetricsF unit(Theme::font(kNumberUnitSize, Theme::Weight::semibold));
    const double room = columnWidth() - kNumberUnitSpacing - unit.horizontalAdvance(unitText());
    return QFontMetricsF(numberFont()).elidedText(compact(m_focus->headlineCount()), Qt::ElideRight, room);
}

QString Hero::unitText() const
{
    if (!m_focus)
        return {};
    return m_focus->views ? QStringLiteral("views") : QStringLiteral("likes");
}

QString Hero::dateLineText() const
{
    if (!m_focus)
        return m_store.tab() == Store::Tab::trials ? QStringLiteral("no trial reels found")
                                                   : QStringLiteral("no posts yet");
    const double multiple = PostFigures::multiple(*m_focus, m_store.median());
    return LocaleText::weekdayMonthDay(m_focus->timestamp) + QStringLiteral(" · ") +
           PostFigures::multipleText(multiple);
}

QString Hero::rightHeadingText() const
{
    return m_focus && m_focus->skipRate ? QStringLiteral("skip rate") : QStringLiteral("reach");
}

QString Hero::valueText() const
{
    if (!m_focus)
        return {};
    const QString text = m_focus->skipRate ? PostFigures::percentText(*m_focus->skipRate)
                         : m_focus->reach  ? compact(*m_focus->reach)
                                           : QStringLiteral("–");
    // Kept inside the column with its dot and unit, like the main number.
    const double room = columnWidth() - kDot - 2 * kValueSpacing -
                        QFontMetricsF(smallFont()).horizontalAdvance(valueUnitText());
    return QFontMetricsF(Theme::font(kValueSize, Theme::Weight::semibold))
        .elidedText(text, Qt::ElideRight, room);
}

QString Hero::valueUnitText() const
{
    if (!m_focus)
        return {};
    return m_focus->skipRate ? QStringLiteral("swiped in 3s") : QStringLiteral("accounts");
}

QColor Hero::statusColour() const
{
    if (!m_focus)
        return {};
    return PostFigures::skipColor(*m_focus, m_store.median(), m_store.medianSkip());
}

QList<std::pair<QString, QString>> Hero::engagementStats() const
{
    if (!m_focus)
        return {};
    QList<std::pair<QString, QString>> stats = {
        {QStringLiteral("heart.fill"), compact(m_focus->likes)},
        {QStringLiteral("bubble.right.fill"), compact(m_focus->comments)}};
    if (m_focus->saves)
        stats.append({QStringLiteral("bookmark.fill"), compact(*m_focus->saves)});
    if (m_focus->shares)
        stats.append({QStringLiteral("paperplane.fill"), compact(*m_focus->shares)});
    return stats;
}

double Hero::columnWidth() const
{
    return (Theme::contentWidth - kColumnSpacing) / 2;
}

double Hero::rightColumnLeft() const
{
    return columnWidth() + kColumnSpacing;
}

double Hero::engagementTop() const
{
    return QFontMetricsF(headingFont()).height() + kRightSpacing +
           QFontMetricsF(Theme::font(kValueSize)).height() + kRightSpacing;
}

void Hero::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeOpenButton();
}

void Hero::placeOpenButton()
{
    const double top = engagementTop() + QFontMetricsF(smallFont()).height() + kRightSpacing + kOpenTop;
    const QSize size = m_openButton->sizeHint();
    m_openButton->setGeometry(int(std::round(rightColumnLeft() + kIndent)), int(std::round(top)),
                              size.width(), size.height());
}

void Hero::paintLeft(QPainter& painter) const
{
    const QFont heading = headingFont();
    const QFontMetricsF headingMetrics(heading);
    const double width = columnWidth();
    double y = 0;

    // Heading
    painter.setFont(heading);
    painter.setPen(QColor(Theme::label));
    painter.drawText(QPointF(0, y + headingMetrics.ascent()), headingText());
    y += headingMetrics.height() + kLeftSpacing;

    // The main number's unit on its baseline (the number paints itself, it rolls)
    const QFont unit = Theme::font(kNumberUnitSize, Theme::Weight::semibold);
    const double baseline = numberBaseline();
    if (m_focus) {
        painter.setFont(unit);
        painter.setPen(QColor(Theme::dim));
        painter.drawText(QPointF(m_number.width() + kNumberUnitSpacing, baseline), unitText());
    }
    y += m_number.height() + kLeftSpacing;

    // Date and multiple, or what the empty tab lacks
    painter.setPen(QColor(Theme::dim));
    Theme::paintWrapped(painter, heading, dateLineText(), QPointF(0, y), width);
}

void Hero::paintRight(QPainter& painter) const
{
    const QFont heading = headingFont();
    const QFontMetricsF headingMetrics(heading);
    const double left = rightColumnLeft();
    double y = 0;

    // Heading
    painter.setFont(heading);
    painter.setPen(QColor(Theme::label));
    painter.drawText(QPointF(left, y + headingMetrics.ascent()), rightHeadingText());
    if (!m_focus)
        return;
    y += headingMetrics.height() + kRightSpacing;

    // Status dot, value and unit on one baseline; the dot's bottom sits on it.
    const QFont value = Theme::font(kValueSize, Theme::Weight::semibold);
    const QFontMetricsF valueMetrics(value);
    const double baseline = y + valueMetrics.ascent();
    painter.setPen(Qt::NoPen);
    painter.setBrush(statusColour());
    painter.drawEllipse(QRectF(left, baseline - kDot, kDot, kDot));
    double x = left + kDot + kValueSpacing;
    painter.setFont(value);
    painter.setPen(QColor(Theme::white));
    painter.drawText(QPointF(x, baseline), valueText());
    x += valueMetrics.horizontalAdvance(valueText()) + kValueSpacing;
    painter.setFont(smallFont());
    painter.setPen(QColor(Theme::dim));
    painter.drawText(QPointF(x, baseline), valueUnitText());
    y += valueMetrics.height() + kRightSpacing;

    // Engagement: symbol and count pairs, centred on one line
    const QFont small = smallFont();
    const QFontMetricsF smallMetrics(small);
    const double middle = y + smallMetrics.height() / 2;
    const double symbolSize = Theme::symbolBox(kStatSymbolSize);
    x = left + kIndent;
    painter.setFont(small);
    for (const auto& [symbol, count] : engagementStats()) {
        Theme::paintSymbol(painter, symbol, QPointF(x + symbolSize / 2, middle), symbolSize, Theme::dim);
        x += symbolSize + kStatInnerSpacing;
        painter.drawText(QPointF(x, y + smallMetrics.ascent()), count);
        x += smallMetrics.horizontalAdvance(count) + kStatSpacing;
    }
}

double Hero::numberBaseline() const
{
    return QFontMetricsF(headingFont()).height() + kLeftSpacing + m_number.ascent();
}

QImage Hero::textsImage() const
{
    const qreal ratio = devicePixelRatioF();
    QImage image((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PainterHighQuality hq(painter);
    paintLeft(painter);
    paintRight(painter);
    return image;
}

void Hero::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PainterHighQuality hq(painter);

    // Texts: the previous post's fade out while this one's fade in.
    const double shown = m_fade.value(1);
    if (shown < 1 && !m_previous.isNull()) {
        painter.setOpacity(1 - shown);
        painter.drawImage(QPointF(0, 0), m_previous);
        painter.setOpacity(shown);
    }
    paintLeft(painter);
    paintRight(painter);

    // The main number rolls instead of fading.
    painter.setOpacity(1);
    m_number.paint(painter, QPointF(0, numberBaseline()), Theme::white);
}
