#include "desktop/X11.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>

namespace X11 {

xcb_connection_t* connection()
{
    if (QGuiApplication::platformName() != u"xcb")
        return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const auto cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

int defaultScreenNumber(xcb_connection_t* connection)
{
    // Qt opens the display that DISPLAY names; its screen part follows the last dot after the colon.
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype colon = display.lastIndexOf(':');
    const qsizetype dot = display.indexOf('.', colon < 0 ? 0 : colon);
    bool ok = false;
    const int number = dot < 0 ? 0 : display.mid(dot + 1).toInt(&ok);
    const int screens = xcb_setup_roots_length(xcb_get_setup(connection));
    return (dot < 0 || ok) && number >= 0 && number < screens ? number : 0;
}

xcb_screen_t* defaultScreen(xcb_connection_t* connection)
{
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int number = defaultScreenNumber(connection); number > 0 && screens.rem > 1; --number)
        xcb_screen_next(&screens);
    return screens.rem > 0 ? screens.data : nullptr;
}

void selectEvents(xcb_connection_t* connection, xcb_window_t window, uint32_t events)
{
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
    if (!attributes)
        return; // gone already
    const uint32_t mask = attributes->your_event_mask | events;
    const bool missing = mask != attributes->your_event_mask;
    std::free(attributes);
    // A window gone in between answers with an error that is nobody's concern.
    if (missing)
        xcb_discard_reply(
            connection,
            xcb_change_window_attributes_checked(connection, window, XCB_CW_EVENT_MASK, &mask).sequence);
}

} // namespace X11
