#pragma once

#include "views/Theme.h"

#include <QAbstractButton>

// A plain text button: only its text, in one colour, dimmed while pressed.
class LinkButton : public QAbstractButton {
    Q_OBJECT

public:
    LinkButton(const QString& text, const Theme::LinkStyle& style, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const Theme::LinkStyle& m_st;
};
