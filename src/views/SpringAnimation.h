#pragma once

#include <QAbstractAnimation>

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
