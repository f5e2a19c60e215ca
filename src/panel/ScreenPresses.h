#pragma once

#include <QObject>

#include <cstdint>

class QSocketNotifier;
struct xcb_connection_t;

// Pointer button presses anywhere on the X display, whichever window they land in, seen without
// grabbing the pointer: XInput 2's raw events on the root window, on a connection of our own so
// Qt's event masks stay as Qt set them. Nothing is seen where there is no X server (Wayland,
// offscreen) or no XInput 2.1.
class ScreenPresses : public QObject {
    Q_OBJECT
public:
    explicit ScreenPresses(QObject* parent = nullptr);
    ~ScreenPresses() override;

    bool isWatching() const { return m_notifier != nullptr; }

Q_SIGNALS:
    // A button went down (wheel steps are no presses); the pointer's position is where it went.
    void pressed();

private:
    bool start();
    void readEvents();

    xcb_connection_t* m_connection = nullptr;
    QSocketNotifier* m_notifier = nullptr;
    uint8_t m_opcode = 0; // XInputExtension's major opcode
};
