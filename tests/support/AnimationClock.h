#pragma once

#include <QAnimationDriver>
#include <QCoreApplication>

namespace TestSupport {

// Qt's animation clock, moved by the test instead of by real time: while one lives, every
// animation stands still until advance() is called, so a test sees exactly the frame it asks for.
class AnimationClock : public QAnimationDriver {
public:
    AnimationClock() { install(); }
    ~AnimationClock() override { uninstall(); }
    AnimationClock(const AnimationClock&) = delete;
    AnimationClock& operator=(const AnimationClock&) = delete;

    // Qt's own advance() stays callable next to the one below.
    using QAnimationDriver::advance;

    // Moves every running animation on by `ms`, in frames of at most 16 ms as a screen would.
    void advance(int ms)
    {
        for (int left = ms; left > 0; left -= kFrameMs) {
            // Animations join the clock through a queued call: let them in first.
            QCoreApplication::processEvents();
            m_elapsed += qMin(left, kFrameMs);
            advanceAnimation();
        }
    }

    qint64 elapsed() const override { return m_elapsed; }

private:
    static constexpr int kFrameMs = 16;
    qint64 m_elapsed = 0;
};

} // namespace TestSupport
