#pragma once

#include "panel/NotchShape.h"

#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>

class PanelState;

namespace Animations {
class EaseOutAnimation;
class SpringAnimation;
} // namespace Animations

// The root of the panel window: the content under a band of `topInset` and between 12-point side
// paddings, on the black notch outline. Collapsed, the outline is a tab over the camera housing
// (`notchWidth` between its flares, `topInset` high) and the content is invisible; expanded, the
// outline is the whole backdrop. The outline follows the spring of each change of the flag, the
// content fades and scales on its own ease-out timing, and the outline masks it throughout.
//
// While anything moves, a picture of the content grabbed once stands in for the live widgets;
// at rest the live widgets show (expanded) or are hidden (collapsed).
//
// Grown from the bottom edge everything is mirrored: the band is below the content, the outline
// flares along the bottom and the content scales about its bottom centre.
class NotchContainer : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal sidePadding = 12;
    static constexpr qreal collapsedScale = 0.92;
    static constexpr int fadeInDelayMs = 80;
    static constexpr int fadeInMs = 250;
    static constexpr int fadeOutMs = 120;

    // Takes ownership of the content.
    NotchContainer(qreal topInset, qreal notchWidth, PanelState& state, QWidget* content,
                   QWidget* parent = nullptr);
    ~NotchContainer() override;

    qreal topInset() const { return m_topInset; }
    qreal notchWidth() const { return m_notchWidth; }
    NotchShape::Edge edge() const { return m_edge; }
    void setEdge(NotchShape::Edge edge);
    QWidget* content() const { return m_content; }

    // Called with the measured size whenever it changes, the first time when the container shows.
    void setOnSize(std::function<void(QSize)> onSize) { m_onSize = std::move(onSize); }
    // The content's own size (no taller than its maximum height) with the band and the side
    // paddings; the flag does not change it.
    QSize measuredSize() const;
    QSize sizeHint() const override { return measuredSize(); }

    // The outline's frame at an expansion progress (0 collapsed, 1 expanded; a spring overshoots).
    QRectF outlineFrame(qreal progress) const;
    // The outline as it is drawn now, in the container's coordinates.
    QPainterPath outline() const;
    double outlineProgress() const;
    double contentProgress() const; // opacity; the scale follows it
    bool isAnimating() const;
    // The picture painted while moving (null at rest).
    const QPixmap& frozenContent() const { return m_frozen; }

Q_SIGNALS:
    void outlineChanged();
    void settled(); // every animation has ended

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QRectF fullFrame() const;
    void follow();
    void freeze();
    void settleIfIdle();
    void animationFinished();
    void layoutContent();
    void reportSize();
    QSize contentSize() const;

    qreal m_topInset;
    qreal m_notchWidth;
    NotchShape::Edge m_edge = NotchShape::Edge::top;
    QPointer<PanelState> m_state;
    QWidget* m_content;
    std::function<void(QSize)> m_onSize;
    QSize m_reported;
    Animations::SpringAnimation* m_outline;
    Animations::EaseOutAnimation* m_fade;
    QPixmap m_frozen;
    bool m_settlePending = false; // the widgets take over after the opening's last frame
};
