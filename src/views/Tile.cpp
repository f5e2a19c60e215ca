#include "views/Tile.h"

#include "text/Multiples.h"
#include "text/Numbers.h"
#include "text/SkipRates.h"
#include "views/FocusRing.h"
#include "views/Mirror.h"
#include "views/PainterHighQuality.h"
#include "views/PostFigures.h"
#include "views/Theme.h"

#include <QCache>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>

#include <cmath>
#include <utility>

namespace {

constexpr Theme::Length kRadius = Theme::scaled(5);
constexpr Theme::Length kCornerPadding = Theme::scaled(3.5);
constexpr double kRingWidth = 1.5; // not scaled: a hairline ring at any panel scale
constexpr Theme::Length kNumberSize = Theme::scaled(6.5);
constexpr Theme::Length kSkipSize = Theme::scaled(5.5);
constexpr Theme::Length kBadgeTextSize = Theme::scaled(5);
constexpr Theme::Length kBadgeDot = Theme::scaled(3);
constexpr Theme::Length kBadgeSpacing = Theme::scaled(1.5);
constexpr Theme::Length kBadgePaddingH = Theme::scaled(3);
constexpr Theme::Length kBadgePaddingV = Theme::scaled(1.5);
constexpr Theme::Length kBadgeMargin = Theme::scaled(2.5);
// Round a corner text where Theme::tileTextBacking shows (high contrast).
constexpr Theme::Length kBackingPaddingH = Theme::scaled(2);
constexpr Theme::Length kBackingPaddingV = Theme::scaled(0.5);

// A capsule under the text at `baseline`, where the palette has one.
void paintBacking(QPainter& painter, QPointF baseline, double advance, const QFontMetricsF& metrics)
{
    const QColor backing = Theme::tileTextBacking;
    if (backing.alpha() == 0)
        return;
    const QRectF text(baseline.x(), baseline.y() - metrics.ascent(), advance,
                      metrics.ascent() + metrics.descent());
    painter.fillPath(Theme::capsule(text.adjusted(-kBackingPaddingH, -kBackingPaddingV, kBackingPaddingH,
                                                  kBackingPaddingV)),
                     backing);
}

QFont badgeFont()
{
    return Theme::font(kBadgeTextSize, Theme::Weight::bold);
}

int g_faceBuilds = 0;

// What a face looks like depends on these alone. Qt's gradients round by where they fall on the
// device, so the face is kept per place as well.
struct FaceKey {
    qint64 picture; // Thumbnails::Picture::key, 0 without one
    double demoHue; // negative without one
    QSize size;
    qreal dpr;
    Theme::TextSize textSize;
    QPoint offset; // on the device, in its pixels

    bool operator==(const FaceKey&) const = default;
};

size_t qHash(const FaceKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.picture, key.demoHue, key.size.width(), key.size.height(), key.dpr,
                      int(key.textSize), key.offset.x(), key.offset.y());
}

// Shared by every tile, so that a panel built afresh for an opening finds the faces of the last.
// Cost in KiB.
QCache<FaceKey, QImage>& faces()
{
    static QCache<FaceKey, QImage> cache(24 * 1024);
    return cache;
}

// Faces painted once where they were not kept: a second paint at the same place keeps one, so that
// a scrolling grid, new places every frame, paints live instead of filling the cache.
QSet<FaceKey>& seenOnce()
{
    static QSet<FaceKey> seen;
    return seen;
}

} // namespace

Tile::Tile(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    // Only the keyboard focuses a tile (the grid moves it); its ring is the hover ring.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor); // it opens the post, like a link
}

void Tile::setContent(const Post& post, const Thumbnails::Picture& picture,
                      const PostFigures::Standing& standing, bool isFocused)
{
    m_post = post;
    m_standing = standing;
    m_isFocused = isFocused;
    if (!(picture == m_picture)) {
        m_picture = picture;
        m_image = QImage();
        m_decoded = picture.isNull();
    }
    update();
}

void Tile::setContent(const Post& post, const QImage& image, const PostFigures::Standing& standing,
                      bool isFocused)
{
    m_post = post;
    m_standing = standing;
    m_isFocused = isFocused;
    m_picture = {QByteArray(), image.cacheKey()};
    m_image = image;
    m_decoded = true;
    update();
}

const QImage& Tile::pixels() const
{
    if (!std::exchange(m_decoded, true))
        m_image = Thumbnails::decode(m_picture.jpeg);
    return m_image;
}

QString Tile::numberText() const
{
    return compact(m_post.headlineCount());
}

QString Tile::skipText() const
{
    return m_post.skipRate ? SkipRates::tileText(*m_post.skipRate) : QString();
}

QString Tile::badgeText() const
{
    return PostFigures::hasBadge(m_standing.multiple) ? Multiples::badge(m_standing.multiple) : QString();
}

void Tile::paintPicture(QPainter& painter, const QRectF& bounds) const
{
    // Demo posts keep their colours even when a picture is cached for them.
    if (m_post.demoHue) {
        const double hue = *m_post.demoHue;
        QLinearGradient gradient(bounds.topLeft(), bounds.bottomRight());
        gradient.setColorAt(0, QColor::fromHsvF(float(hue), 0.35f, 0.55f));
        gradient.setColorAt(1, QColor::fromHsvF(float(PostFigures::demoEndHue(hue)), 0.5f, 0.28f));
        painter.fillRect(bounds, gradient);
        return;
    }
    if (const QImage& image = pixels(); !image.isNull()) {
        // Fill the tile, keeping the picture's proportions; the clip cuts off the rest.
        const QSizeF picture = QSizeF(image.size()) / image.devicePixelRatio();
        const double scale = std::max(bounds.width() / picture.width(), bounds.height() / picture.height());
        const QSizeF drawn = picture * scale;
        const QRectF target(bounds.center().x() - drawn.width() / 2, bounds.center().y() - drawn.height() / 2,
                            drawn.width(), drawn.height());
        painter.drawImage(target, image);
        return;
    }
    painter.fillRect(bounds, QColor(Theme::tile));
}

int Tile::faceBuilds()
{
    return g_faceBuilds;
}

void Tile::paintFace(QPainter& painter) const
{
    const QRectF bounds(0, 0, width(), height());
    painter.save();
    painter.setClipPath(Theme::continuousRect(bounds, kRadius));
    paintPicture(painter, bounds);
    // Shade under the corner texts: clear at the middle, dark at the bottom edge.
    QLinearGradient shade(QPointF(0, bounds.center().y()), QPointF(0, bounds.bottom()));
    shade.setColorAt(0, QColor(Theme::blackShadeTop));
    shade.setColorAt(1, QColor(Theme::blackShadeBottom));
    painter.fillRect(QRectF(0, bounds.center().y(), bounds.width(), bounds.height() / 2), shade);
    painter.restore();
}

QImage Tile::cachedFace(const QPainter& painter) const
{
    // Only a plain copy of the face's pixels looks exactly like painting it there. The device's
    // scale is the ratio: a widget rendered into an image paints at the image's.
    const QTransform transform = painter.deviceTransform();
    const qreal dpr = transform.m11();
    const auto whole = [](qreal value) { return value == std::round(value); };
    if (transform.type() > QTransform::TxScale || dpr <= 0 || transform.m22() != dpr || transform.dx() < 0 ||
        transform.dy() < 0 || !whole(transform.dx()) || !whole(transform.dy()) || !whole(width() * dpr) ||
        !whole(height() * dpr) || painter.opacity() != 1 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return {};
    const QSize pixels(qRound(width() * dpr), qRound(height() * dpr));
    const QPoint offset(qRound(transform.dx()), qRound(transform.dy()));
    const FaceKey key{m_picture.key, m_post.demoHue.value_or(-1), size(), dpr, Theme::textSize(), offset};
    if (const QImage* kept = faces().object(key))
        return *kept;
    if (!seenOnce().contains(key)) {
        if (seenOnce().size() > 1024)
            seenOnce().clear();
        seenOnce().insert(key);
        return {};
    }
    seenOnce().remove(key);

    // Painted where it sits on the device, with the device's own transform, then cut out. The
    // picture is left uninitialised outside the face: those pages are never touched.
    QImage place(offset.x() + pixels.width(), offset.y() + pixels.height(),
                 QImage::Format_ARGB32_Premultiplied);
    {
        QPainter face(&place);
        face.setCompositionMode(QPainter::CompositionMode_Source);
        face.fillRect(QRect(offset, pixels), Qt::transparent);
        face.setCompositionMode(QPainter::CompositionMode_SourceOver);
        face.setTransform(transform);
        PainterHighQuality hq(face);
        paintFace(face);
    }
    QImage image = place.copy(QRect(offset, pixels));
    image.setDevicePixelRatio(dpr);
    faces().insert(key, new QImage(image), int(image.sizeInBytes() / 1024));
    ++g_faceBuilds;
    return image;
}

QRectF Tile::badgeRect() const
{
    if (!PostFigures::hasBadge(m_standing.multiple))
        return {};
    const QFontMetricsF metrics(badgeFont());
    const double contentWidth = kBadgeDot + kBadgeSpacing + metrics.horizontalAdvance(badgeText());
    const double contentHeight = std::max<double>(kBadgeDot, metrics.height());
    return Mirror(layoutDirection(), width())
        .rect(QRectF{width() - kBadgeMargin - contentWidth - 2 * kBadgePaddingH, kBadgeMargin,
                     contentWidth + 2 * kBadgePaddingH, contentHeight + 2 * kBadgePaddingV});
}

void Tile::paintBadge(QPainter& painter) const
{
    if (!PostFigures::hasBadge(m_standing.multiple))
        return;
    const QFont font = badgeFont();
    const QFontMetricsF metrics(font);
    const QString text = badgeText();
    const QRectF capsule = badgeRect();
    painter.fillPath(Theme::capsule(capsule), QColor(Theme::blackBadge));

    // The dot leads: right to left it is on the right, the multiple ("2.3×") still reads left to right.
    const double middle = capsule.center().y();
    const double advance = metrics.horizontalAdvance(text);
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const double dotLeft =
        rightToLeft ? capsule.right() - kBadgePaddingH - kBadgeDot : capsule.left() + kBadgePaddingH;
    const double textLeft =
        rightToLeft ? dotLeft - kBadgeSpacing - advance : dotLeft + kBadgeDot + kBadgeSpacing;
    painter.setPen(Qt::NoPen);
    painter.setBrush(PostFigures::badgeDotColor(m_standing.multiple));
    painter.drawEllipse(QRectF(dotLeft, middle - kBadgeDot / 2, kBadgeDot, kBadgeDot));
    painter.setPen(QColor(Theme::white));
    painter.save();
    painter.setLayoutDirection(Qt::LeftToRight);
    m_badgeLabel.paint(painter, QPointF(textLeft, middle - metrics.height() / 2 + metrics.ascent()), text,
                       font);
    painter.restore();
}

void Tile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PainterHighQuality hq(painter);
    const QRectF bounds(0, 0, width(), height());

    // Picture and shade; the corner texts and the badge stay inside the rounded edge unclipped.
    if (const QImage face = cachedFace(painter); !face.isNull())
        painter.drawImage(QPointF(0, 0), face);
    else
        paintFace(painter);

    // The number and a reel's skip rate share the bottom edge. The skip rate gives up its word
    // first, then a locale's long count ("156 mil") takes the short form: neither runs into the other.
    const Mirror mirror(layoutDirection(), bounds.width());
    const QFont numberFont = Theme::font(kNumberSize, Theme::Weight::semibold);
    const QFontMetricsF numberMetrics(numberFont);
    const QFont skipFont = Theme::font(kSkipSize, Theme::Weight::medium);
    const QFontMetricsF skipMetrics(skipFont);
    QString number = numberText();
    QString skip = skipText();
    if (m_post.skipRate) {
        const double room = bounds.width() - 2 * kCornerPadding - kCornerPadding / 2;
        const auto fits = [&] {
            return m_numberLabel.advance(painter, number, numberFont) +
                       m_skipLabel.advance(painter, skip, skipFont) <=
                   room;
        };
        if (!fits())
            skip = SkipRates::percentText(*m_post.skipRate);
        if (!fits())
            number = plainCompact(m_post.headlineCount());
    }

    // Lower left (lower right, right to left): the main number
    const double numberAdvance = m_numberLabel.advance(painter, number, numberFont);
    const QPointF numberBaseline = mirror.baseline(
        QPointF{kCornerPadding, bounds.bottom() - kCornerPadding - numberMetrics.descent()}, numberAdvance);
    paintBacking(painter, numberBaseline, numberAdvance, numberMetrics);
    painter.setPen(QColor(Theme::white));
    m_numberLabel.paint(painter, numberBaseline, number, numberFont);

    // Lower right (left): the skip rate of a reel
    if (m_post.skipRate) {
        const double advance = m_skipLabel.advance(painter, skip, skipFont);
        const QPointF baseline =
            mirror.baseline(QPointF{bounds.right() - kCornerPadding - advance,
                                    bounds.bottom() - kCornerPadding - skipMetrics.descent()},
                            advance);
        paintBacking(painter, baseline, advance, skipMetrics);
        painter.setPen(QColor(Theme::whiteSkipText));
        // "%1 skip" is a sentence of the panel's language; the main number keeps its own direction.
        const TextDirection sentence(painter, TextDirection::sentences(layoutDirection(), painter));
        m_skipLabel.paint(painter, baseline, skip, skipFont);
    }

    // Upper right (left): the badge
    paintBadge(painter);

    // Focus ring, inside the edge: the keyboard's in the panel's one focus colour, the pointer's pale
    if (m_isFocused) {
        const double inset = kRingWidth / 2;
        const bool keyed = hasFocus() && FocusRing::keyboardInput();
        QPen pen{QColor(keyed ? Theme::focusRing.colour : Theme::whiteFocusRing)};
        pen.setWidthF(kRingWidth);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(
            Theme::continuousRect(bounds.adjusted(inset, inset, -inset, -inset), kRadius - inset));
        // In high contrast a dark line inside: the picture may be as pale as the ring.
        if (const QColor inner = Theme::focusRing.inner; keyed && inner.alpha() > 0) {
            const double innerInset = inset + kRingWidth;
            pen.setColor(inner);
            painter.setPen(pen);
            painter.drawPath(Theme::continuousRect(
                bounds.adjusted(innerInset, innerInset, -innerInset, -innerInset), kRadius - innerInset));
        }
    }
}

void Tile::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    const Post post = m_post; // the receiver may give this tile a new post
    Q_EMIT entered(post);
}

void Tile::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void Tile::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click) {
        const Post post = m_post;
        Q_EMIT clicked(post);
    }
}
