#include "panel/NotchContainer.h"

#include "panel/NotchShape.h"
#include "panel/PanelState.h"
#include "views/Animation.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace {

const QEvent::Type kSettleEvent = QEvent::Type(QEvent::registerEventType());

} // namespace

NotchContainer::NotchContainer(qreal topInset, qreal notchWidth, PanelState& state, QWidget* content,
                               QWidget* parent)
    : QWidget(parent)
    , m_topInset(topInset)
    , m_notchWidth(notchWidth)
    , m_state(&state)
    , m_content(content)
    , m_outline(new Animations::SpringAnimation(state.expanded() ? 1 : 0, this))
    , m_fade(new Animations::EaseOutAnimation(state.expanded() ? 1 : 0, this))
{
    m_content->setParent(this);
    // A hidden content still measures, and still tells us when its size changes.
    QSizePolicy policy = m_content->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_content->setSizePolicy(policy);
    m_content->setVisible(state.expanded());
    layoutContent();

    connect(&state, &PanelState::expandedChanged, this, &NotchContainer::follow);
    connect(m_outline, &Animations::SpringAnimation::valueChanged, this, [this] {
        update();
        Q_EMIT outlineChanged();
    });
    connect(m_fade, &Animations::EaseOutAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(m_outline, &QAbstractAnimation::finished, this, &NotchContainer::animationFinished);
    connect(m_fade, &QAbstractAnimation::finished, this, &NotchContainer::animationFinished);
}

NotchContainer::~NotchContainer() = default;

void NotchContainer::setEdge(NotchShape::Edge edge)
{
    if (m_edge == edge)
        return;
    m_edge = edge;
    layoutContent();
    update();
    Q_EMIT outlineChanged();
}

QSize NotchContainer::contentSize() const
{
    return m_content->sizeHint().expandedTo(QSize(0, 0)).boundedTo(m_content->maximumSize());
}

QSize NotchContainer::measuredSize() const
{
    const QSize content = contentSize();
    return {content.width() + qCeil(2 * sidePadding), qCeil(content.height() + m_topInset)};
}

QRectF NotchContainer::fullFrame() const
{
    // The measured frame, centred in whatever size the window ended up with.
    const QSizeF measured = measuredSize();
    return {QPointF((width() - measured.width()) / 2, (height() - measured.height()) / 2), measured};
}

QRectF NotchContainer::outlineFrame(qreal progress) const
{
    const QRectF full = fullFrame();
    const QSizeF collapsed(m_notchWidth + 2 * NotchShape::flare, m_topInset);
    const qreal w =
        std::max(collapsed.width() + (full.width() - collapsed.width()) * progress, 2 * NotchShape::flare);
    const qreal h = std::max(collapsed.height() + (full.height() - collapsed.height()) * progress, 0.0);
    const qreal top = m_edge == NotchShape::Edge::top ? full.top() : full.bottom() - h;
    return {full.center().x() - w / 2, top, w, h};
}

QPainterPath NotchContainer::outline() const
{
    const QRectF frame = outlineFrame(m_outline->value());
    return NotchShape::path(frame.size(), m_edge).translated(frame.topLeft());
}

double NotchContainer::outlineProgress() const
{
    return m_outline->value();
}

double NotchContainer::contentProgress() const
{
    return m_fade->value();
}

bool NotchContainer::isAnimating() const
{
    return m_settlePending || m_outline->state() == QAbstractAnimation::Running ||
           m_fade->state() == QAbstractAnimation::Running;
}

void NotchContainer::follow()
{
    if (!m_state)
        return;
    const bool expanded = m_state->expanded();
    const double target = expanded ? 1 : 0;
    m_settlePending = false;
    // Hidden, there is nothing to play; the animations themselves end at once while instant().
    if (!isVisible()) {
        m_outline->jumpTo(target);
        m_fade->jumpTo(target);
        settleIfIdle();
        return;
    }
    freeze();
    if (const auto spring = m_state->spring())
        m_outline->animateTo(target, *spring);
    else
        m_outline->jumpTo(target);
    if (expanded)
        m_fade->animateTo(1, fadeInMs, fadeInDelayMs);
    else
        m_fade->animateTo(0, fadeOutMs);
    settleIfIdle();
}

void NotchContainer::freeze()
{
    if (!m_frozen.isNull())
        return;
    // One picture for the whole movement: repainting the widget tree every frame costs more
    // than a frame has.
    m_frozen = m_content->grab();
    m_content->hide();
}

void NotchContainer::animationFinished()
{
    // The opening's last tick paints the picture at full size and opacity, the widgets' own pixels;
    // showing the widgets inside that tick would repaint the whole panel in its frame. They take over
    // once that frame is painted: the update request is queued at the same priority, before this.
    const bool opened = m_state && m_state->expanded() && !m_frozen.isNull() && isVisible();
    if (opened && !m_settlePending && m_outline->state() != QAbstractAnimation::Running &&
        m_fade->state() != QAbstractAnimation::Running) {
        m_settlePending = true;
        QCoreApplication::postEvent(this, new QEvent(kSettleEvent), Qt::LowEventPriority);
        return;
    }
    settleIfIdle();
}

void NotchContainer::settleIfIdle()
{
    if (isAnimating())
        return;
    m_frozen = QPixmap();
    const bool expanded = m_state && m_state->expanded();
    m_content->setVisible(expanded);
    update();
    Q_EMIT outlineChanged();
    Q_EMIT settled();
}

void NotchContainer::layoutContent()
{
    const QRectF full = fullFrame();
    const QSize size = contentSize();
    const qreal top = m_edge == NotchShape::Edge::top ? full.top() + m_topInset : full.top();
    m_content->setGeometry(qRound(full.left() + sidePadding), qRound(top), size.width(), size.height());
}

void NotchContainer::reportSize()
{
    layoutContent();
    const QSize measured = measuredSize();
    if (measured == m_reported)
        return;
    m_reported = measured;
    updateGeometry();
    if (m_onSize)
        m_onSize(measured);
}

bool NotchContainer::event(QEvent* event)
{
    if (event->type() == kSettleEvent) {
        if (m_settlePending) {
            m_settlePending = false;
            settleIfIdle();
        }
        return true;
    }
    if (event->type() == QEvent::LayoutRequest)
        reportSize();
    return QWidget::event(event);
}

void NotchContainer::resizeEvent(QResizeEvent*)
{
    layoutContent();
    Q_EMIT outlineChanged();
}

void NotchContainer::showEvent(QShowEvent*)
{
    reportSize();
}

void NotchContainer::hideEvent(QHideEvent*)
{
    // Nothing on screen: nothing may keep the animation clock running.
    if (!isAnimating())
        return;
    m_settlePending = false;
    m_outline->jumpTo(m_outline->target());
    m_fade->jumpTo(m_fade->target());
    settleIfIdle();
}

void NotchContainer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath outline = this->outline();

    // The backdrop: the notch outline.
    painter.fillPath(outline, Qt::black);

    // The content's picture while it moves, masked by the outline; at rest the live widgets
    // paint themselves.
    const double progress = m_fade->value();
    if (m_frozen.isNull() || progress <= 0)
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipPath(outline);
    painter.setOpacity(std::min(progress, 1.0));
    const qreal scale = collapsedScale + (1 - collapsedScale) * progress;
    const QRectF full = fullFrame();
    // The centre of the edge it grows from.
    const QPointF anchor(full.center().x(), m_edge == NotchShape::Edge::top ? full.top() : full.bottom());
    painter.translate(anchor);
    painter.scale(scale, scale);
    painter.translate(-anchor);
    painter.drawPixmap(m_content->geometry().topLeft(), m_frozen);
}
