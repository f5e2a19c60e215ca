#pragma once

#include "views/Animation.h"
#include "views/Theme.h"

#include <QAbstractButton>

// An on/off switch with its label on the leading side, drawn for the dark panel.
class Switch : public QAbstractButton {
    Q_OBJECT

public:
    Switch(const QString& text, const Theme::SwitchStyle& style, QWidget* parent = nullptr);

    // Sets the state without announcing it (the platform's real state, not a user's choice).
    void setCheckedSilently(bool checked);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void checkStateSet() override;
    void nextCheckState() override;
    bool hitButton(const QPoint& pos) const override;

private:
    const Theme::SwitchStyle& m_st;
    Animations::Simple m_knob;
};
