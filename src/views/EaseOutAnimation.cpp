/*
 * Each clock tick turns the time since start into a value between m_from and m_to, and setValue
 * announces only real changes.
 */
#include "views/EaseOutAnimation.h"

#include <QPointF>

#include <algorithm>

EaseOutAnimation::EaseOutAnimation(double value, QObject* parent)
    : QAbstractAnimation(parent)
    , m_curve(QEasingCurve::BezierSpline)
    , m_value(value)
    , m_from(value)
    , m_to(value)
{
    // The common "ease-out" timing curve, cubic-bezier(0, 0, 0.58, 1).
    m_curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
}

void EaseOutAnimation::animateTo(double target, int durationMs, int delayMs)
{
    if (state() == Running)
        stop();
    m_from = m_value;
    m_to = target;
    // At least 1 ms, as updateCurrentTime divides by it.
    m_durationMs = std::max(durationMs, 1);
    m_delayMs = std::max(delayMs, 0);
    if (m_from == m_to) {
        jumpTo(target);
        return;
    }
    start();
}

void EaseOutAnimation::jumpTo(double value)
{
    if (state() == Running)
        stop();
    // Set before the signal, so a valueChanged handler already reads the new target.
    m_from = m_to = value;
    m_durationMs = m_delayMs = 0;
    setValue(value);
}

void EaseOutAnimation::updateCurrentTime(int currentTime)
{
    // With a delay of 200 and a duration of 300, time 350 gives t = 150, halfway, and 500 lands
    // exactly on m_to.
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
