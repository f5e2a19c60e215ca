#include "panel/ScreenPresses.h"

#include <QCursor>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QInputEvent>
#include <QScreen>
#include <QSocketNotifier>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <cstring>

#include <sys/uio.h>

namespace {

// The few pieces of the XInput 2 protocol used here (XI2proto.h), sent through xcb's generic
// request path: Debian ships no xcb-xinput headers.
constexpr uint8_t kSelectEvents = 46;
constexpr uint8_t kQueryVersion = 47;
constexpr uint16_t kRawButtonPress = 15;
constexpr uint16_t kAllMasterDevices = 1;
// Raw events reach every client that selected them, grab or not, from version 2.1 on.
constexpr uint16_t kMajor = 2;
constexpr uint16_t kMinor = 2;

xcb_extension_t xinputExtension = {"XInputExtension", 0};

// The few presses of our own windows worth keeping: a raw press waits a moment at most.
constexpr std::size_t kOwnTimesKept = 8;

// xcb_input_raw_button_press_event_t, up to the button.
constexpr std::size_t kRawTimeOffset = 12;
constexpr std::size_t kRawButtonOffset = 16;

struct QueryVersionRequest {
    uint8_t majorOpcode;
    uint8_t minorOpcode;
    uint16_t length;
    uint16_t major;
    uint16_t minor;
};

struct QueryVersionReply {
    uint8_t responseType;
    uint8_t pad;
    uint16_t sequence;
    uint32_t length;
    uint16_t major;
    uint16_t minor;
};

struct SelectEventsRequest {
    uint8_t majorOpcode;
    uint8_t minorOpcode;
    uint16_t length;
    uint32_t window;
    uint16_t maskCount;
    uint16_t pad;
    uint16_t deviceId;
    uint16_t maskLength; // in 4-byte units
    uint8_t mask[4];
};
static_assert(sizeof(SelectEventsRequest) == 20);

unsigned int send(xcb_connection_t* connection, uint8_t minorOpcode, void* request, size_t size, bool isVoid)
{
    // xcb writes its own header parts in front of the first part it is given.
    iovec parts[3];
    parts[2].iov_base = request;
    parts[2].iov_len = size;
    xcb_protocol_request_t protocol{1, &xinputExtension, minorOpcode, uint8_t(isVoid)};
    return xcb_send_request(connection, XCB_REQUEST_CHECKED, parts + 2, &protocol);
}

} // namespace

ScreenPresses::ScreenPresses(QObject* parent)
    : QObject(parent)
{
    if (QGuiApplication::platformName() != u"xcb" || !start()) {
        if (m_connection)
            xcb_disconnect(m_connection);
        m_connection = nullptr;
        return;
    }
    m_decision.setSingleShot(true);
    m_decision.setInterval(ownPressWaitMs);
    connect(&m_decision, &QTimer::timeout, this, &ScreenPresses::decide);
    qApp->installEventFilter(this);
}

ScreenPresses::~ScreenPresses()
{
    if (qApp)
        qApp->removeEventFilter(this);
    delete m_notifier;
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool ScreenPresses::start()
{
    int screenNumber = 0;
    m_connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(m_connection))
        return false;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(m_connection, &xinputExtension);
    if (!extension || !extension->present)
        return false;
    m_opcode = extension->major_opcode;
    // Xwayland names its outputs XWAYLAND0 and so on (Qt's screens carry RandR's names), and
    // from version 23 on has an extension of that name too.
    const QList<QScreen*> outputs = QGuiApplication::screens();
    m_xwayland = std::any_of(outputs.cbegin(), outputs.cend(), [](const QScreen* screen) {
        return screen->name().startsWith(QLatin1String("XWAYLAND"));
    });
    xcb_query_extension_cookie_t xwayland = xcb_query_extension(m_connection, 8, "XWAYLAND");
    if (xcb_query_extension_reply_t* reply = xcb_query_extension_reply(m_connection, xwayland, nullptr)) {
        m_xwayland = m_xwayland || reply->present;
        free(reply);
    }

    QueryVersionRequest query{0, 0, 0, kMajor, kMinor};
    const unsigned int sequence = send(m_connection, kQueryVersion, &query, sizeof query, false);
    xcb_generic_error_t* error = nullptr;
    auto* version = static_cast<QueryVersionReply*>(xcb_wait_for_reply(m_connection, sequence, &error));
    const bool recent = version && (version->major > 2 || (version->major == 2 && version->minor >= 1));
    free(version);
    free(error);
    if (!recent)
        return false;

    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem <= 0)
        return false;
    SelectEventsRequest select{};
    select.window = screens.data->root;
    select.maskCount = 1;
    select.deviceId = kAllMasterDevices;
    select.maskLength = 1;
    select.mask[kRawButtonPress >> 3] = uint8_t(1u << (kRawButtonPress & 7));
    const unsigned int selected = send(m_connection, kSelectEvents, &select, sizeof select, true);
    if (xcb_generic_error_t* refused = xcb_request_check(m_connection, {selected})) {
        free(refused);
        return false;
    }

    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ScreenPresses::readEvents);
    readEvents(); // what arrived while the replies were awaited
    return true;
}

void ScreenPresses::readEvents()
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        if ((event->response_type & 0x7f) == XCB_GE_GENERIC) {
            const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
            uint32_t time = 0;
            uint32_t button = 0;
            std::memcpy(&time, reinterpret_cast<const uint8_t*>(event) + kRawTimeOffset, sizeof time);
            std::memcpy(&button, reinterpret_cast<const uint8_t*>(event) + kRawButtonOffset, sizeof button);
            // Buttons 4 to 7 are wheel steps.
            if (generic->extension == m_opcode && generic->event_type == kRawButtonPress &&
                (button < 4 || button > 7) &&
                std::find(m_ownTimes.cbegin(), m_ownTimes.cend(), time) == m_ownTimes.cend()) {
                m_waiting.push_back({time, QCursor::pos(), QDeadlineTimer(ownPressWaitMs)});
                if (!m_decision.isActive())
                    m_decision.start();
            }
        }
        free(event);
    }
    if (xcb_connection_has_error(m_connection)) {
        // The display went away: nothing more to see.
        m_notifier->setEnabled(false);
    }
}

bool ScreenPresses::eventFilter(QObject* watched, QEvent* event)
{
    // Every press reaches a window first, then its widget: counted once, at the window.
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
         type == QEvent::TabletPress || type == QEvent::TouchBegin) &&
        watched->isWindowType()) {
        // X's times are 32-bit milliseconds; Qt passes them on as they are.
        const auto time = uint32_t(static_cast<QInputEvent*>(event)->timestamp());
        std::erase_if(m_waiting, [time](const Press& press) { return press.time == time; });
        m_ownTimes.push_back(time);
        if (m_ownTimes.size() > kOwnTimesKept)
            m_ownTimes.erase(m_ownTimes.begin());
    }
    return QObject::eventFilter(watched, event);
}

void ScreenPresses::decide()
{
    // Each press waits its whole while, however soon after another it came.
    std::vector<Press> outside;
    const auto due = std::stable_partition(m_waiting.begin(), m_waiting.end(),
                                           [](const Press& press) { return press.wait.hasExpired(); });
    outside.assign(m_waiting.begin(), due);
    m_waiting.erase(m_waiting.begin(), due);
    if (!m_waiting.empty())
        m_decision.start(int(m_waiting.front().wait.remainingTime()));
    for (const Press& press : outside)
        Q_EMIT pressedOutside(press.pointer);
}
