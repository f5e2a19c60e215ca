#pragma once

#include "views/Theme.h"

#include <QFocusFrame>
#include <QList>
#include <QPointer>

// The panel's ring round the control that has keyboard focus, drawn outside the control's face
// on the panel's black. It shows while focus follows the keyboard (a Tab, or any key pressed
// since the last mouse press) and never after a click. Controls take part through setShape;
// tiles draw their own ring. A QFocusFrame, which accessibility leaves out of the tree, but
// placed by hand: Qt's own follows one widget inside its parent, where the ring would be cut off.
class FocusRing : public QFocusFrame {
    Q_OBJECT

public:
    FocusRing(const Theme::FocusRingStyle& style, QWidget* root);
    ~FocusRing() override;

    // Gives `control` the ring, round its rectangle with corners of `radius` (negative: a capsule).
    static void setShape(QWidget* control, double radius);
    // Whether focus is being moved by keys rather than by the pointer.
    static bool keyboardInput();

    // The control the ring is round, or nothing while it is hidden.
    QWidget* target() const;
    // Places the ring again (the control moved, or other rows were raised over it).
    void follow();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retarget(QWidget* focused);
    double margin() const;

    const Theme::FocusRingStyle& m_st;
    QWidget* m_root;
    QPointer<QWidget> m_target;
    QList<QPointer<QWidget>> m_watched; // the target and its ancestors below the root
};
