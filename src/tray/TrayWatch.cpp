#include "tray/TrayWatch.h"

#include "desktop/X11.h"
#include "tray/TrayBackdrop.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstdlib>
#include <cstring>

namespace {

// Each of several atoms, asked for at once: one round trip.
template <std::size_t N>
void internAll(xcb_connection_t* connection, const char* const (&names)[N], xcb_atom_t* (&&atoms)[N])
{
    xcb_intern_atom_cookie_t cookies[N];
    for (std::size_t i = 0; i < N; ++i)
        cookies[i] = xcb_intern_atom(connection, 0, uint16_t(std::strlen(names[i])), names[i]);
    for (std::size_t i = 0; i < N; ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
        *atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
    }
}

} // namespace

TrayWatch::TrayWatch(std::function<xcb_window_t()> iconWindow, QObject* parent)
    : QObject(parent)
    , m_iconWindow(std::move(iconWindow))
    , m_connection(X11::connection())
{
    if (!m_connection)
        return;
    if (xcb_screen_t* screen = X11::defaultScreen(m_connection))
        m_root = screen->root;
    const QByteArray selection =
        "_NET_SYSTEM_TRAY_S" + QByteArray::number(X11::defaultScreenNumber(m_connection));
    internAll(m_connection, {selection.constData(), "_NET_SYSTEM_TRAY_COLORS", "MANAGER"},
              {&m_selection, &m_colours, &m_managerMessage});
    // A new tray announces itself to the root window's structure listeners.
    if (m_root != XCB_WINDOW_NONE)
        X11::selectEvents(m_connection, m_root, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    QCoreApplication::instance()->installNativeEventFilter(this);
    rescan();
}

TrayWatch::~TrayWatch()
{
    if (m_connection && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void TrayWatch::rescan()
{
    if (m_connection)
        note(newManager | newPlace);
}

void TrayWatch::note(unsigned change)
{
    // Handled after Qt has seen the same event: Qt's own tray tracker sets its event mask on a new
    // manager window, which would replace ours if ours came first. A burst of events is read once.
    const bool first = m_pending == 0;
    m_pending |= change;
    if (first)
        QMetaObject::invokeMethod(this, &TrayWatch::settle, Qt::QueuedConnection);
}

void TrayWatch::settle()
{
    const unsigned pending = m_pending;
    m_pending = 0;
    if (!m_connection)
        return;
    if (pending & newManager)
        findManager();
    if (pending & (newManager | newPlace))
        findIcon();
    if (pending & (newManager | newColours))
        m_foreground = TrayBackdrop::foreground(m_connection, m_manager, m_colours);
    Q_EMIT changed();
}

void TrayWatch::findManager()
{
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        m_connection, xcb_get_selection_owner(m_connection, m_selection), nullptr);
    m_manager = owner ? owner->owner : xcb_window_t(XCB_WINDOW_NONE);
    std::free(owner);
    if (m_manager != XCB_WINDOW_NONE)
        X11::selectEvents(m_connection, m_manager,
                          XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
}

void TrayWatch::findIcon()
{
    m_icon = m_iconWindow ? m_iconWindow() : xcb_window_t(XCB_WINDOW_NONE);
    xcb_window_t parent = XCB_WINDOW_NONE;
    if (m_icon != XCB_WINDOW_NONE) {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_icon), nullptr);
        if (tree)
            parent = tree->parent;
        std::free(tree);
    }
    // Not embedded: the root is no tray's backdrop.
    m_embedder = parent == m_root ? xcb_window_t(XCB_WINDOW_NONE) : parent;
    // The tray redraws what shows through the icon on its own window; it moves the icon by moving
    // that window as often as the icon itself.
    if (m_embedder != XCB_WINDOW_NONE)
        X11::selectEvents(m_connection, m_embedder,
                          XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
}

bool TrayWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    // Every core event is 32 bytes; the fields read here are all inside them.
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const auto ours = [this](xcb_window_t window) {
        return window != XCB_WINDOW_NONE && (window == m_icon || window == m_embedder);
    };
    switch (event->response_type & ~0x80) {
    case XCB_PROPERTY_NOTIFY: {
        const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (property->window == m_manager && m_manager != XCB_WINDOW_NONE && property->atom == m_colours)
            note(newColours);
        break;
    }
    case XCB_CLIENT_MESSAGE: {
        const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (client->window == m_root && client->type == m_managerMessage && client->format == 32 &&
            client->data.data32[1] == m_selection)
            note(newManager);
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        if (destroyed->window == m_manager && m_manager != XCB_WINDOW_NONE)
            note(newManager);
        else if (ours(destroyed->window))
            note(newPlace);
        break;
    }
    case XCB_REPARENT_NOTIFY: {
        const auto* reparented = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
        // Docked, or given back: a new tray window holds the icon.
        if (reparented->window == m_icon && m_icon != XCB_WINDOW_NONE)
            note(newPlace);
        break;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto* configured = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        if (ours(configured->window))
            note(newBackdrop);
        break;
    }
    case XCB_MAP_NOTIFY: {
        const auto* mapped = reinterpret_cast<const xcb_map_notify_event_t*>(event);
        if (ours(mapped->window))
            note(newBackdrop);
        break;
    }
    case XCB_EXPOSE: {
        const auto* exposed = reinterpret_cast<const xcb_expose_event_t*>(event);
        // The last of a series; the others add nothing.
        if (exposed->count == 0 && ours(exposed->window))
            note(newBackdrop);
        break;
    }
    default:
        break;
    }
    return false;
}
