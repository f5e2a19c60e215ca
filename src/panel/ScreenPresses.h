#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QPoint>
#include <QTimer>

#include <cstdint>
#include <vector>

class QSocketNotifier;
struct xcb_connection_t;

// Pointer button presses anywhere on the X display, whichever window they land in, seen without
// grabbing the pointer: XInput 2's raw events on the root window, on a connection of our own so
// Qt's event masks stay as Qt set them. Nothing is seen where there is no X server (Wayland,
// offscreen) or no XInput 2.1; under Xwayland only presses over X11 windows are.
class ScreenPresses : public QObject {
    Q_OBJECT
public:
    // How long a raw press waits for Qt to deliver the same press to one of our windows.
    static constexpr int ownPressWaitMs = 120;

    explicit ScreenPresses(QObject* parent = nullptr);
    ~ScreenPresses() override;

    bool isWatching() const { return m_notifier != nullptr; }
    // The X server is Xwayland: presses over Wayland surfaces (the desktop, the bars, native
    // windows) never reach it.
    bool isXwayland() const { return m_xwayland; }

Q_SIGNALS:
    // A button went down (wheel steps are no presses) outside this process's windows. Whether it
    // was ours is the press's own business: Qt delivers it, with the same server time, to the
    // window it landed in; where the pointer is later says nothing of where it was. `pointer` is
    // where the pointer was when the press was heard of.
    void pressedOutside(QPoint pointer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool start();
    void readEvents();
    void decide();

    struct Press {
        uint32_t time;
        QPoint pointer;
        QDeadlineTimer wait;
    };
    xcb_connection_t* m_connection = nullptr;
    QSocketNotifier* m_notifier = nullptr;
    uint8_t m_opcode = 0; // XInputExtension's major opcode
    bool m_xwayland = false;
    std::vector<Press> m_waiting;     // raw presses Qt has not delivered to us (yet)
    std::vector<uint32_t> m_ownTimes; // presses Qt delivered to our windows, latest last
    QTimer m_decision;
};
