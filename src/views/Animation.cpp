#include "views/Animation.h"

#include <QPointF>
#include <QVariantAnimation>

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

} // namespace Animations
