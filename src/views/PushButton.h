#pragma once

#include "views/Theme.h"

#include <QAbstractButton>

// The platform's default push button, drawn for the dark panel: a rounded grey face and a label.
class PushButton : public QAbstractButton {
    Q_OBJECT

public:
    PushButton(const QString& text, const Theme::PushStyle& style, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const Theme::PushStyle& m_st;
};
