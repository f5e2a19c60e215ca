#pragma once

#include <QTimer>
#include <QWidget>

// The small indeterminate progress indicator: twelve spokes whose brightness runs round.
class Spinner : public QWidget {
    Q_OBJECT

public:
    explicit Spinner(double diameter, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    double diameter() const { return m_diameter; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double m_diameter;
    int m_phase = 0;
    QTimer m_timer;
};
