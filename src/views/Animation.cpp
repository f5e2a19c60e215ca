#include "views/Animation.h"

#include <QPointF>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

bool& instantFlag()
{
    static bool flag = false;
    return flag;
}

} // namespace

namespace Animations {

void setInstant(bool instant)
{
    instantFlag() = instant;
}

bool instant()
{
    return instantFlag();
}

QEasingCurve easeOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

Simple::Simple() = default;
Simple::~Simple() = default;

void Simple::start(Callback callback, double from, double to, int durationMs, const QEasingCurve& curve)
{
    stop();
    m_callback = nullptr; // setting the values announces them: not a step of this run
    m_value = to;
    if (instant() || durationMs <= 0) {
        if (callback)
            callback();
        return;
    }
    if (!m_animation) {
        m_animation = std::make_unique<QVariantAnimation>();
        QObject::connect(m_animation.get(), &QVariantAnimation::valueChanged, m_animation.get(),
                         [this](const QVariant& value) {
                             m_value = value.toDouble();
                             if (m_callback)
                                 m_callback();
                         });
        QObject::connect(m_animation.get(), &QVariantAnimation::finished, m_animation.get(), [this] {
            if (m_callback)
                m_callback();
        });
    }
    m_animation->setStartValue(from);
    m_animation->setEndValue(to);
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(curve);
    m_value = from;
    m_callback = std::move(callback);
    m_animation->start();
}

void Simple::stop()
{
    if (m_animation && m_animation->state() != QAbstractAnimation::Stopped)
        m_animation->stop();
}

bool Simple::animating() const
{
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

double Simple::value(double final) const
{
    return animating() ? m_value : final;
}

SpringAnimation::SpringAnimation(double value, QObject* parent)
    : QAbstractAnimation(parent)
    , m_value(value)
    , m_target(value)
{
}

void SpringAnimation::animateTo(double target, Spring spring)
{
    if (instant()) {
        jumpTo(target);
        return;
    }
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
    const double b = (m_startVelocity + decay * m_startOffset) / damped;
    const double amplitude = std::hypot(m_startOffset, b);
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
    const double velocity = envelope * ((b * damped - a * decay) * c - (a * damped + b * decay) * s);
    setValue(m_target + offset, velocity);
}

void SpringAnimation::setValue(double value, double velocity)
{
    m_velocity = velocity;
    if (value == m_value)
        return;
    m_value = value;
    Q_EMIT valueChanged();
}

EaseOutAnimation::EaseOutAnimation(double value, QObject* parent)
    : QAbstractAnimation(parent)
    , m_curve(easeOut())
    , m_value(value)
    , m_from(value)
    , m_to(value)
{
}

void EaseOutAnimation::animateTo(double target, int durationMs, int delayMs)
{
    if (state() == Running)
        stop();
    m_from = m_value;
    m_to = target;
    m_durationMs = std::max(durationMs, 1);
    m_delayMs = std::max(delayMs, 0);
    if (m_from == m_to || instant()) {
        jumpTo(target);
        return;
    }
    start();
}

void EaseOutAnimation::jumpTo(double value)
{
    if (state() == Running)
        stop();
    m_from = m_to = value;
    m_durationMs = m_delayMs = 0;
    setValue(value);
}

void EaseOutAnimation::updateCurrentTime(int currentTime)
{
    const int t = currentTime - m_delayMs;
    if (t <= 0)
        return;
    if (t >= m_durationMs) {
        setValue(m_to);
        return;
    }
    setValue(m_from + (m_to - m_from) * m_curve.valueForProgress(double(t) / m_durationMs));
}

void EaseOutAnimation::setValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    Q_EMIT valueChanged();
}

} // namespace Animations
