#pragma once

#include <QAbstractNativeEventFilter>
#include <QColor>
#include <QObject>

#include <xcb/xcb.h>

#include <functional>
#include <optional>

// Tells when the XEmbed tray around our icon may look different, from the X server's own events:
// the tray's colours property, a new tray manager, and the icon's place or backdrop being redrawn.
// It asks the server nothing until one of those comes, so an idle tray costs no wake-up.
class TrayWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // `iconWindow` finds the icon's own X window (none while there is none); asked again whenever
    // the tray changes, since the icon may be made anew then.
    explicit TrayWatch(std::function<xcb_window_t()> iconWindow, QObject* parent = nullptr);
    ~TrayWatch() override;

    // Whether Qt runs on X11, where there is anything to watch.
    bool isWatching() const { return m_connection != nullptr; }
    // The tray's foreground from _NET_SYSTEM_TRAY_COLORS, as last read.
    std::optional<QColor> foreground() const { return m_foreground; }
    xcb_window_t manager() const { return m_manager; }
    // Looks at everything again, as after a change: at the start, and once the icon is shown.
    void rescan();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

Q_SIGNALS:
    // Something that may change how the icon should look came; once per turn of the event loop.
    void changed();

private:
    enum Change : unsigned { newManager = 1, newColours = 2, newBackdrop = 4, newPlace = 8 };
    void note(unsigned change);
    void settle();
    void findManager();
    void findIcon();

    std::function<xcb_window_t()> m_iconWindow;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_atom_t m_selection = XCB_ATOM_NONE; // _NET_SYSTEM_TRAY_S<screen>
    xcb_atom_t m_colours = XCB_ATOM_NONE;   // _NET_SYSTEM_TRAY_COLORS
    xcb_atom_t m_managerMessage = XCB_ATOM_NONE;
    xcb_window_t m_manager = XCB_WINDOW_NONE;
    xcb_window_t m_icon = XCB_WINDOW_NONE;
    xcb_window_t m_embedder = XCB_WINDOW_NONE; // the tray's window that holds the icon
    std::optional<QColor> m_foreground;
    unsigned m_pending = 0;
};
