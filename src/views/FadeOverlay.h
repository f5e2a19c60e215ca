#pragma once

#include "views/Animation.h"

#include <QPixmap>
#include <QWidget>

// A picture of content as it was, laid over the content as it is now and fading out, so a change
// reads as a cross-fade. The pointer goes through it.
class FadeOverlay : public QWidget {
    Q_OBJECT

public:
    explicit FadeOverlay(QWidget* parent = nullptr);

    // Shows `before` at `area` (the parent's coordinates) and fades it out over `durationMs`.
    void start(const QPixmap& before, const QRect& area, int durationMs);
    bool fading() const { return m_opacity.animating(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_before;
    Animations::Simple m_opacity;
};
