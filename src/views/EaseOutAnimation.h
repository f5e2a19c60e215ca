#pragma once

#include <QAbstractAnimation>
#include <QEasingCurve>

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
