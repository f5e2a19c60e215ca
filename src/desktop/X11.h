#pragma once

#include <xcb/xcb.h>

#include <cstdint>

// The X server the application itself is connected to, for the few questions Qt does not ask.
namespace X11 {

// Qt's own connection; none under Wayland or offscreen.
xcb_connection_t* connection();

// The atom of that name, made if the server does not know it yet; XCB_ATOM_NONE on failure.
xcb_atom_t atom(xcb_connection_t* connection, const char* name);

// The screen the connection was opened on (DISPLAY's ".n"), or the first where that names none.
xcb_screen_t* defaultScreen(xcb_connection_t* connection);
int defaultScreenNumber(xcb_connection_t* connection);

// Adds `events` to what this client hears from `window`, keeping what it (Qt) already asked for:
// the event mask is one per client and window, and a plain change would replace Qt's.
void selectEvents(xcb_connection_t* connection, xcb_window_t window, uint32_t events);

} // namespace X11
