#pragma once

#include <QAbstractAnimation>
#include <QEasingCurve>

#include <functional>
#include <memory>

class QVariantAnimation;

namespace Animations {

// The panel's animations: springs for the notch outline, ease-outs for fades, and one-off numbers
// for the views. All run on Qt's animation clock, and all end at once while instant() is on.

// Jumps every animation to its end value at once (snapshots and GUI tests).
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

// A damped spring as the animations of the panel describe it: the time of one undamped swing and
// how much of the critical damping it has.
struct Spring {
    double response = 0.5;        // seconds
    double dampingFraction = 1.0; // 1 = critically damped

    bool operator==(const Spring&) const = default;
};

// A value pulled towards its target by a spring, driven by Qt's animation clock. A new target
// while it moves keeps the current position and velocity, so a reversal has no jump. It stops once
// the swing has died down below `precision`.
class SpringAnimation : public QAbstractAnimation {
    Q_OBJECT
public:
    static constexpr double precision = 0.0005;

    explicit SpringAnimation(double value = 0, QObject* parent = nullptr);

    double value() const { return m_value; }
    double target() const { return m_target; }
    double velocity() const { return m_velocity; }

    void animateTo(double target, Spring spring);
    // Stops where it is told, without motion.
    void jumpTo(double value);

    int duration() const override { return m_durationMs; }

Q_SIGNALS:
    void valueChanged();

protected:
    void updateCurrentTime(int currentTime) override;

private:
    void setValue(double value, double velocity);

    double m_value = 0;
    double m_velocity = 0; // per second
    double m_target = 0;
    // The motion since the last start: displacement from the target and velocity at t = 0.
    double m_startOffset = 0;
    double m_startVelocity = 0;
    double m_omega = 0; // undamped angular frequency
    double m_zeta = 1;  // damping fraction
    int m_durationMs = 0;
};

// A value that eases out towards its target after a delay, driven by Qt's animation clock. A new
// target while it moves starts from where the value is.
class EaseOutAnimation : public QAbstractAnimation {
    Q_OBJECT
public:
    explicit EaseOutAnimation(double value = 0, QObject* parent = nullptr);

    double value() const { return m_value; }
    double target() const { return m_to; }

    void animateTo(double target, int durationMs, int delayMs = 0);
    void jumpTo(double value);

    int duration() const override { return m_delayMs + m_durationMs; }

Q_SIGNALS:
    void valueChanged();

protected:
    void updateCurrentTime(int currentTime) override;

private:
    void setValue(double value);

    QEasingCurve m_curve;
    double m_value = 0;
    double m_from = 0;
    double m_to = 0;
    int m_durationMs = 0;
    int m_delayMs = 0;
};

} // namespace Animations
