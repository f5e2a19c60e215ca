#pragma once

#include "views/Animation.h"
#include "views/Theme.h"

#include <QAbstractButton>

// An on/off switch with its label on the leading side, drawn for the dark panel. A label too long
// for the row wraps.
class Switch : public QAbstractButton {
    Q_OBJECT

public:
    Switch(const QString& text, const Theme::SwitchStyle& style, QWidget* parent = nullptr);

    // Sets the state without announcing it (the platform's real state, not a user's choice).
    void setCheckedSilently(bool checked);

    // One line; narrower, the label wraps and the switch grows taller.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void checkStateSet() override;
    void nextCheckState() override;
    bool hitButton(const QPoint& pos) const override;

private:
    // What the track leaves the label at a width.
    double labelRoom(double width) const;

    const Theme::SwitchStyle& m_st;
    Animations::Simple m_knob;
};
