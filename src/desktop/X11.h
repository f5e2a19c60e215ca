#pragma once

#include <xcb/xcb.h>

// The X server the application itself is connected to, for the few questions Qt does not ask.
namespace X11 {

// Qt's own connection; none under Wayland or offscreen.
xcb_connection_t* connection();

// The atom of that name, made if the server does not know it yet; XCB_ATOM_NONE on failure.
xcb_atom_t atom(xcb_connection_t* connection, const char* name);

} // namespace X11
