#pragma once

#include <QAbstractButton>

// The platform's default push button, drawn for the dark panel: a rounded grey face and a label.
class PushButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit PushButton(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
