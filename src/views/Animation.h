#pragma once

#include <QEasingCurve>

#include <functional>
#include <memory>

class QVariantAnimation;

namespace Animations {

// Jumps every view animation to its end value at once (snapshots and GUI tests).
void setInstant(bool instant);
bool instant();

// The platform's ease-out timing curve, cubic Bézier (0, 0, 0.58, 1).
QEasingCurve easeOut();

// One animated number. It only holds the value and calls back on every step; the widget that
// owns it repaints from value().
class Simple {
public:
    using Callback = std::function<void()>;

    Simple();
    ~Simple();
    Simple(const Simple&) = delete;
    Simple& operator=(const Simple&) = delete;

    // Runs from `from` to `to`; with instant() on it ends at once, calling back one time.
    void start(Callback callback, double from, double to, int durationMs,
               const QEasingCurve& curve = easeOut());
    void stop();
    bool animating() const;
    // The current value while animating, `final` otherwise.
    double value(double final) const;

private:
    std::unique_ptr<QVariantAnimation> m_animation;
    Callback m_callback;
    double m_value = 0;
};

} // namespace Animations
