/*
 * Moves a value to its target along the closed formula of an underdamped spring, so a position
 * depends on the elapsed time and not on the frame rate. animateTo() takes the present offset and
 * velocity as the start of a new curve, works out its length and starts Qt's clock, which then
 * drives updateCurrentTime().
 */
#include "views/SpringAnimation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

SpringAnimation::SpringAnimation(double value, QObject* parent)
    : QAbstractAnimation(parent)
    , m_value(value)
    , m_target(value)
{
}

void SpringAnimation::animateTo(double target, Spring spring)
{
    // Carry on from the present motion, not from the last start.
    if (state() == Running)
        stop();
    m_target = target;
    m_startOffset = m_value - target;
    m_startVelocity = m_velocity;
    m_omega = 2 * std::numbers::pi / std::max(spring.response, 0.001);
    // Critical and over-damped springs are not used by the panel; keep the formula underdamped.
    m_zeta = std::clamp(spring.dampingFraction, 0.01, 0.999);

    const double decay = m_zeta * m_omega;
    const double damped = m_omega * std::sqrt(1 - m_zeta * m_zeta);
    // Factor of the sine term, chosen so that the curve leaves t = 0 with the start velocity.
    const double b = (m_startVelocity + decay * m_startOffset) / damped;
    const double amplitude = std::hypot(m_startOffset, b);
    // Here the logarithm below would give no positive duration. A value at its target but still
    // moving fast has a large b and does not end up here. Example: from 0 to 1 at rest, with
    // response 0.5 and damping 0.5, the amplitude is about 1.155 and the duration 1233 ms.
    if (amplitude <= precision) {
        jumpTo(target);
        return;
    }
    // The envelope amplitude * e^(-decay t) falls below the precision here.
    m_durationMs = int(std::ceil(1000 * std::log(amplitude / precision) / decay));
    start();
}

void SpringAnimation::jumpTo(double value)
{
    if (state() == Running)
        stop();
    m_target = value;
    m_durationMs = 0;
    setValue(value, 0);
}

void SpringAnimation::updateCurrentTime(int currentTime)
{
    // The last step lands exactly on the target and drops the remainder that the precision allows.
    if (currentTime >= m_durationMs) {
        setValue(m_target, 0);
        return;
    }
    const double t = currentTime / 1000.0;
    const double decay = m_zeta * m_omega;
    const double damped = m_omega * std::sqrt(1 - m_zeta * m_zeta);
    const double a = m_startOffset;
    const double b = (m_startVelocity + decay * a) / damped;
    const double envelope = std::exp(-decay * t);
    const double c = std::cos(damped * t);
    const double s = std::sin(damped * t);
    const double offset = envelope * (a * c + b * s);
    // The derivative of offset. animateTo() needs it to carry the motion over when the target
    // changes midway.
    const double velocity = envelope * ((b * damped - a * decay) * c - (a * damped + b * decay) * s);
    setValue(m_target + offset, velocity);
}

void SpringAnimation::setValue(double value, double velocity)
{
    // Stored before the early return, since the velocity can change while the value stays equal.
    m_velocity = velocity;
    if (value == m_value)
        return;
    m_value = value;
    Q_EMIT valueChanged();
}
