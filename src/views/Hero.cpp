#include "views/Hero.h"

#include "base/Clock.h"
#include "desktop/DesktopServices.h"
#include "text/LocaleText.h"
#include "text/Multiples.h"
#include "text/Numbers.h"
#include "text/SkipRates.h"
#include "views/Animation.h"
#include "views/CapsuleButton.h"
#include "views/Mirror.h"
#include "views/PainterHighQuality.h"
#include "views/Plurals.h"
#include "views/PostFigures.h"
#include "views/Theme.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr Theme::Length kColumnSpacing = Theme::scaled(12);
constexpr Theme::Length kHeadingSize = Theme::scaled(7.5);
constexpr Theme::Length kLeftSpacing = Theme::scaled(1);
constexpr Theme::Length kRightSpacing = Theme::scaled(3);
constexpr Theme::Length kNumberSize = Theme::scaled(32);
constexpr Theme::Length kNumberUnitSize = Theme::scaled(11);
constexpr Theme::Length kNumberUnitSpacing = Theme::scaled(3);
constexpr Theme::Length kValueSize = Theme::scaled(20);
constexpr Theme::Length kSmallSize = Theme::scaled(7);
constexpr Theme::Length kDot = Theme::scaled(5);
constexpr Theme::Length kValueSpacing = Theme::scaled(4);
constexpr Theme::Length kIndent = Theme::scaled(9); // under the value, past the dot and its spacing
constexpr Theme::Length kStatSpacing = Theme::scaled(5);
constexpr Theme::Length kStatSymbolSize = Theme::scaled(5);
constexpr Theme::Length kStatInnerSpacing = Theme::scaled(1.5);
constexpr Theme::Length kOpenTop = Theme::scaled(2);
constexpr int kCurveMinimum = 3;
constexpr Theme::Length kCurveHeight = Theme::scaled(9);
constexpr Theme::Length kCurveWidth = Theme::scaled(40);
constexpr Theme::Length kCurveLeast = Theme::scaled(20);
constexpr Theme::Length kCurveGap = Theme::scaled(2);
constexpr double kCurveLine = 1.2;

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

QFont numberUnitFont()
{
    return Theme::font(kNumberUnitSize, Theme::Weight::semibold);
}

// The locale's compact count, or where that is too wide (German writes "12.900" in full) the
// shortest form, "13K": its leading digits rather than an ellipsis. Only what neither fits gives way.
// The count in the locale's form where it fits, else in the short form, cut where even that is too long.
QString fittedText(qint64 count, const QFontMetricsF& metrics, double room)
{
    const QString local = compact(count);
    if (metrics.horizontalAdvance(local) <= room)
        return local;
    return metrics.elidedText(plainCompact(count), Qt::ElideRight, room);
}

// The big count in the locale's form where it fits, else in the short form ("156K"), else the short
// form a little smaller: a longer unit ("مشاهدة") must not cut the number itself.
struct FittedCount {
    QString text;
    QFont font;
};

FittedCount fittedCount(qint64 count, const QFont& font, double room)
{
    const QString local = compact(count);
    if (QFontMetricsF(font).horizontalAdvance(local) <= room)
        return {local, font};
    const QString plain = plainCompact(count);
    QFont smaller = font;
    for (double scale = 1; scale >= 0.7; scale -= 0.05) {
        smaller.setPointSizeF(font.pointSizeF() * scale);
        if (QFontMetricsF(smaller).horizontalAdvance(plain) <= room)
            return {plain, smaller};
    }
    return {QFontMetricsF(smaller).elidedText(plain, Qt::ElideRight, room), smaller};
}

} // namespace

Hero::Hero(Store& store, const SelectedTab& tab, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_tab(tab)
    , m_number(numberFont(), [this] { update(); })
    , m_openButton(new CapsuleButton(Theme::openButton, this))
{
    retranslate();
    m_openButton->setCursor(Qt::PointingHandCursor);
    connect(m_openButton, &QAbstractButton::clicked, this, [this] {
        if (m_focus && m_focus->permalink)
            DesktopServices::openPostLink(*m_focus->permalink);
    });
    m_openButton->hide();
}

void Hero::retranslate()
{
    const Theme::CapsuleStyle& open = Theme::openButton;
    m_openButton->setParts({
        CapsuleButton::Part::symbolPart(QStringLiteral("play.rectangle.fill"),
                                        Theme::symbolBox(open.fontSize), open.foreground),
        //: The button under the hero's numbers that opens the post on Instagram; short, about 6 characters
        CapsuleButton::Part::textPart(tr("Open"), Theme::font(open.fontSize, Theme::Weight::semibold),
                                      open.foreground),
    });
}

void Hero::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // The number's room depends on its unit's width.
        showNumber(/*animated=*/false);
    }
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange) {
        placeOpenButton();
        update();
    }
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
    showNumber(animated);
    m_openButton->setVisible(m_focus.has_value());
    placeOpenButton();
    update();
}

QString Hero::headingText() const
{
    // The headings are small lower-case words over the columns, at most about 20 characters.
    if (m_hovered)
        //: Hero heading while the pointer is on a post
        return tr("this post");
    if (m_tab.tab() == Tab::trials)
        return tr("latest trial");
    //: Hero heading over the newest post's numbers
    return tr("latest post");
}

QString Hero::numberText() const
{
    return fittedNumber().text;
}

void Hero::showNumber(bool animated)
{
    const auto [text, font] = fittedNumber();
    m_number.setFont(font);
    m_number.setText(text, animated, Theme::transitionMs);
}

Hero::FittedNumber Hero::fittedNumber() const
{
    if (!m_focus)
        return {QStringLiteral("–"), numberFont()};
    // A count too long for its column gives way before it reaches the right-hand one, and before
    // the curve, which sits over the unit.
    const double unitWidth = QFontMetricsF(numberUnitFont()).horizontalAdvance(unitText());
    const double trailing = curve().isEmpty() ? unitWidth : std::max<double>(unitWidth, kCurveLeast);
    const double room = columnWidth() - kNumberUnitSpacing - trailing;
    const auto [text, font] = fittedCount(m_focus->headlineCount(), numberFont(), room);
    return {text, font};
}

QString Hero::unitText() const
{
    if (!m_focus)
        return {};
    const int n = Plurals::count(m_focus->headlineCount());
    if (m_focus->views)
        //: The unit after the hero's big number (its count picks the form); at most about 10 characters
        return tr("views", nullptr, n);
    //: The unit after the hero's big number (its count picks the form); at most about 10 characters
    return tr("likes", nullptr, n);
}

QString Hero::dateLineText() const
{
    if (!m_focus && m_tab.tab() == Tab::trials)
        return tr("no trial reels found");
    if (!m_focus)
        //: Under the hero's heading when the tab has no posts
        return tr("no posts yet");
    // The date is in the user's script and the multiple in English: each keeps its direction,
    // the line the panel's.
    const PostFigures::Standing shown = standing();
    return LocaleText::isolatedLine({LocaleText::postDate(m_focus->timestamp, Clock::now()),
                                     shown.momentum
                                         ? Multiples::usual(shown.momentum->multiple, shown.momentum->age)
                                         : Multiples::typical(shown.multiple)},
                                    QStringLiteral(" · "), layoutDirection());
}

double Hero::multiple() const
{
    return standing().multiple;
}

PostFigures::Standing Hero::standing() const
{
    if (!m_focus)
        return {};
    return PostFigures::standing(*m_focus, m_tab.median(), m_store.trends());
}

QString Hero::rightHeadingText() const
{
    if (m_focus && m_focus->skipRate)
        //: Heading over a reel's skip rate (the share of viewers who swiped away), at most about 15
        //: characters
        return tr("skip rate");
    //: Heading over the number of accounts reached, at most about 15 characters
    return tr("reach");
}

QString Hero::valueText() const
{
    if (!m_focus)
        return {};
    // Kept inside the column with its dot and unit, like the main number.
    const double room = columnWidth() - kDot - 2 * kValueSpacing -
                        QFontMetricsF(smallFont()).horizontalAdvance(valueUnitText());
    const QFontMetricsF metrics(Theme::font(kValueSize, Theme::Weight::semibold));
    if (!m_focus->skipRate && m_focus->reach)
        return fittedText(*m_focus->reach, metrics, room);
    const QString text = m_focus->skipRate ? SkipRates::percentText(*m_focus->skipRate) : QStringLiteral("–");
    return metrics.elidedText(text, Qt::ElideRight, room);
}

QString Hero::valueUnitText() const
{
    if (!m_focus)
        return {};
    if (m_focus->skipRate)
        //: After the skip rate: the viewers swiped away within 3 seconds; about 15 characters
        return tr("swiped in 3s");
    //: After the reach: the accounts that saw the post (the count picks the form); about 15 characters
    return tr("accounts", nullptr, Plurals::count(m_focus->reach.value_or(0)));
}

QColor Hero::statusColour() const
{
    if (!m_focus)
        return {};
    const auto reading = PostFigures::momentum(*m_focus, m_store.trends());
    return PostFigures::skipColor(*m_focus, m_tab.median(), m_tab.medianSkip(),
                                  reading ? std::optional(reading->multiple) : std::nullopt);
}

QList<std::pair<qint64, qint64>> Hero::curve() const
{
    if (!m_focus)
        return {};
    // Pairs of age and value. A post with no stored curve yields an empty list, which falls below
    // the minimum as well.
    const QList<std::pair<qint64, qint64>> points = m_store.trends().curves.value(m_focus->id);
    return points.size() >= kCurveMinimum ? points : QList<std::pair<qint64, qint64>>();
}

QRectF Hero::curveRect() const
{
    if (curve().isEmpty())
        return {};
    // Over the unit rather than beside it: a count of four characters and its unit fill the
    // column, and the curve must not wait for a narrower one.
    const double left = unitLeft();
    const double width = std::min<double>(kCurveWidth, columnWidth() - left);
    const double bottom = numberBaseline() - QFontMetricsF(numberUnitFont()).capHeight() - kCurveGap;
    return mirror().rect(QRectF(left, bottom - kCurveHeight, std::max(width, 0.0), kCurveHeight));
}

QRectF Hero::numberRect() const
{
    if (!m_focus)
        return {};
    const QRectF ink = QFontMetricsF(m_number.font()).tightBoundingRect(m_number.text());
    // Right to left the number's run starts at its mirrored place, its ink inside it as ever.
    return ink.translated(mirror().left(0, m_number.width()), numberBaseline());
}

QRectF Hero::unitRect() const
{
    if (!m_focus)
        return {};
    const QFontMetricsF metrics(numberUnitFont());
    return metrics.tightBoundingRect(unitText())
        .translated(mirror().left(unitLeft(), metrics.horizontalAdvance(unitText())), numberBaseline());
}

double Hero::unitLeft() const
{
    return m_number.width() + kNumberUnitSpacing;
}

QList<std::pair<QString, QString>> Hero::engagementStats() const
{
    if (!m_focus)
        return {};
    // Likes and comments are listed for every post; saves and shares join only when known, so an
    // unknown count leaves no gap or zero in the row.
    QList<std::pair<QString, QString>> stats = {
        {QStringLiteral("heart.fill"), compact(m_focus->likes)},
        {QStringLiteral("bubble.right.fill"), compact(m_focus->comments)}};
    if (m_focus->saves)
        stats.append({QStringLiteral("bookmark.fill"), compact(*m_focus->saves)});
    if (m_focus->shares)
        stats.append({QStringLiteral("paperplane.fill"), compact(*m_focus->shares)});
    return stats;
}

// Two equal columns share what the gap leaves: a content width of 300 and a gap of 12 give 144
// each, and the right column starts at 156.
double Hero::columnWidth() const
{
    return (Theme::contentWidth - kColumnSpacing) / 2;
}

Mirror Hero::mirror() const
{
    // The columns are laid out across the content; the side padding the hero may draw into
    // lies beyond the trailing column, on the left right to left.
    return Mirror(layoutDirection(), width());
}

double Hero::rightColumnLeft() const
{
    return columnWidth() + kColumnSpacing;
}

// Steps past the heading and the value as paintRight does. placeOpenButton builds on the result,
// so a row added there has to be added here too, or the button would cover the engagement line.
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
    const QRect placed(int(std::round(rightColumnLeft() + kIndent)), int(std::round(top)), size.width(),
                       size.height());
    m_openButton->setGeometry(mirror().rect(placed));
}

void Hero::paintLeft(QPainter& painter) const
{
    const QFont heading = headingFont();
    const QFontMetricsF headingMetrics(heading);
    const double width = columnWidth();
    const Mirror mirror = this->mirror();
    const TextDirection sentences(painter, TextDirection::sentences(layoutDirection(), painter));
    double y = 0;

    // Heading
    painter.setPen(QColor(Theme::label));
    m_headingLabel.paint(painter,
                         mirror.baseline(QPointF(0, y + headingMetrics.ascent()),
                                         m_headingLabel.advance(painter, headingText(), heading)),
                         headingText(), heading);
    y += headingMetrics.height() + kLeftSpacing;

    // The main number's unit on its baseline (the number paints itself, it rolls)
    const double baseline = numberBaseline();
    if (m_focus) {
        painter.setPen(QColor(Theme::dim));
        const QFont unit = numberUnitFont();
        m_unitLabel.paint(
            painter,
            mirror.baseline(QPointF(unitLeft(), baseline), m_unitLabel.advance(painter, unitText(), unit)),
            unitText(), unit);
    }
    y += m_number.height() + kLeftSpacing;

    // Date and multiple, or what the empty tab lacks
    painter.setPen(QColor(Theme::dim));
    Theme::paintWrapped(painter, heading, dateLineText(), QPointF(mirror.left(0, width), y), width);

    paintCurve(painter);
}

void Hero::paintCurve(QPainter& painter) const
{
    const QList<std::pair<qint64, qint64>> points = curve();
    const QRectF box = curveRect();
    if (points.isEmpty() || box.isEmpty())
        return;
    // Time runs the reading way, as on the history page: right to left, the newest point is on
    // the left.
    const bool backwards = layoutDirection() == Qt::RightToLeft;

    qint64 lastAge = points.last().first;
    qint64 firstAge = points.first().first;
    qint64 lowest = points.first().second;
    qint64 highest = lowest;
    for (const auto& [age, value] : points) {
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    const double span = std::max<double>(double(lastAge - firstAge), 1);
    const double range = std::max<double>(double(highest) - double(lowest), 1);
    QPainterPath path;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const double along = box.width() * double(points[i].first - firstAge) / span;
        const QPointF point(backwards ? box.right() - along : box.left() + along,
                            box.bottom() -
                                box.height() * (double(points[i].second) - double(lowest)) / range);
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(statusColour()), kCurveLine, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
}

void Hero::paintRight(QPainter& painter) const
{
    const QFont heading = headingFont();
    const QFontMetricsF headingMetrics(heading);
    const double left = rightColumnLeft();
    const Mirror mirror = this->mirror();
    const TextDirection sentences(painter, TextDirection::sentences(layoutDirection(), painter));
    double y = 0;

    // Heading
    painter.setPen(QColor(Theme::label));
    m_rightHeadingLabel.paint(
        painter,
        mirror.baseline(QPointF(left, y + headingMetrics.ascent()),
                        m_rightHeadingLabel.advance(painter, rightHeadingText(), heading)),
        rightHeadingText(), heading);
    if (!m_focus)
        return;
    y += headingMetrics.height() + kRightSpacing;

    // Status dot, value and unit on one baseline; the dot's bottom sits on it.
    const QFont value = Theme::font(kValueSize, Theme::Weight::semibold);
    const QFontMetricsF valueMetrics(value);
    const double baseline = y + valueMetrics.ascent();
    painter.setPen(Qt::NoPen);
    painter.setBrush(statusColour());
    painter.drawEllipse(mirror.rect(QRectF(left, baseline - kDot, kDot, kDot)));
    double x = left + kDot + kValueSpacing;
    painter.setFont(value);
    painter.setPen(QColor(Theme::white));
    const double valueWidth = valueMetrics.horizontalAdvance(valueText());
    {
        // A number keeps its own direction: "+" and "%" stay where they are, "13 ألف" reads from the right.
        const TextDirection own(painter, Qt::LayoutDirectionAuto);
        painter.drawText(mirror.baseline(QPointF(x, baseline), valueWidth), valueText());
    }
    x += valueWidth + kValueSpacing;
    painter.setPen(QColor(Theme::dim));
    m_valueUnitLabel.paint(painter,
                           mirror.baseline(QPointF(x, baseline),
                                           m_valueUnitLabel.advance(painter, valueUnitText(), smallFont())),
                           valueUnitText(), smallFont());
    y += valueMetrics.height() + kRightSpacing;

    // Engagement: symbol and count pairs, centred on one line
    const QFont small = smallFont();
    const QFontMetricsF smallMetrics(small);
    const double middle = y + smallMetrics.height() / 2;
    const double symbolSize = Theme::symbolBox(kStatSymbolSize);
    x = left + kIndent;
    painter.setFont(small);
    for (const auto& [symbol, count] : engagementStats()) {
        Theme::paintSymbol(painter, symbol, mirror.point(QPointF(x + symbolSize / 2, middle)), symbolSize,
                           Theme::dim);
        x += symbolSize + kStatInnerSpacing;
        const double countWidth = smallMetrics.horizontalAdvance(count);
        const TextDirection own(painter, Qt::LayoutDirectionAuto);
        painter.drawText(mirror.baseline(QPointF(x, y + smallMetrics.ascent()), countWidth), count);
        x += countWidth + kStatSpacing;
    }
}

// Shared by the number itself, its unit and the curve, which keeps all three aligned. It repeats
// the first step of paintLeft: heading height, then spacing.
double Hero::numberBaseline() const
{
    return QFontMetricsF(headingFont()).height() + kLeftSpacing + m_number.ascent();
}

QImage Hero::textsImage() const
{
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels to stay sharp: 200 by 100 at a ratio of 2 becomes 400 by 200. With
    // the ratio set on the image, the paint methods go on using the widget's coordinates.
    QImage image((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage holds uninitialised pixels, and the background has to stay clear for the blend.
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
    m_number.paint(painter, mirror().baseline(QPointF(0, numberBaseline()), m_number.width()), Theme::white);
}

void Hero::mousePressEvent(QMouseEvent* event)
{
    m_numberPressed =
        m_focus && event->button() == Qt::LeftButton && mirror().x(event->position().x()) < columnWidth();
    if (!m_numberPressed)
        QWidget::mousePressEvent(event);
}

void Hero::mouseReleaseEvent(QMouseEvent* event)
{
    const bool clicked = m_numberPressed && mirror().x(event->position().x()) < columnWidth() &&
                         rect().contains(event->position().toPoint());
    m_numberPressed = false;
    if (clicked)
        Q_EMIT historyRequested();
    else
        QWidget::mouseReleaseEvent(event);
}
