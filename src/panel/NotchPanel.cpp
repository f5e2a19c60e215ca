#include "panel/NotchPanel.h"

#include "desktop/X11.h"
#include "panel/NotchContainer.h"
#include "panel/Sway.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainterPath>
#include <QRegion>

#include <xcb/xcb.h>

NotchPanel::NotchPanel(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_translucent(compositorRunning())
{
    setWindowTitle(QStringLiteral("Tallywick"));
    if (m_translucent) {
        setAttribute(Qt::WA_TranslucentBackground);
    } else {
        // Whatever the outline's shape leaves inside the window is black like the outline.
        QPalette black = palette();
        black.setColor(QPalette::Window, Qt::black);
        setPalette(black);
        setAutoFillBackground(true);
    }
    markSkipTaskbarAndPager();
    m_swayPlacement.setSingleShot(true);
    connect(&m_swayPlacement, &QTimer::timeout, this, [this] {
        constexpr int kTries = 25; // about a second
        // Only a window not mapped yet is worth another try: a sway that did not answer within
        // its deadline would hold the panel up again with every try.
        if (isVisible() && Sway::place(windowTitle(), m_frame) == Sway::Placement::notYet &&
            ++m_swayTries < kTries)
            m_swayPlacement.start(40);
    });
}

NotchPanel::~NotchPanel() = default;

void NotchPanel::placeThroughSway()
{
    if (!Sway::running() || !isVisible())
        return;
    m_swayTries = 0;
    m_swayPlacement.start(0);
}

void NotchPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Shown again moments after it hid, before X's focus-out reached Qt, the window is still Qt's
    // focus window: the focus X gives it back changes nothing there, nothing activates it, and no
    // key would reach the panel.
    if (QGuiApplication::focusWindow() == windowHandle() && QApplication::activeWindow() != this) {
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(this);
        QT_WARNING_POP
    }
    placeThroughSway();
}

bool NotchPanel::compositorRunning()
{
    xcb_connection_t* connection = X11::connection();
    if (!connection)
        return true; // Wayland always composites; offscreen has no screen to show corners on
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(0);
    const xcb_atom_t selection = X11::atom(connection, name.constData());
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = reply && reply->owner != XCB_WINDOW_NONE;
    free(reply);
    return owned;
}

void NotchPanel::markSkipTaskbarAndPager()
{
    // Qt has no flag for these two states; it merges states already on the window with its own
    // when it maps it.
    xcb_connection_t* connection = X11::connection();
    if (!connection)
        return;
    const xcb_window_t window = xcb_window_t(winId());
    const xcb_atom_t states[] = {X11::atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                 X11::atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, X11::atom(connection, "_NET_WM_STATE"),
                        XCB_ATOM_ATOM, 32, 2, states);
    // Qt asks tool windows to save what is under them; servers without a compositor then leave
    // stale pixels where the shaped window shrinks.
    const uint32_t noSaveUnder = 0;
    xcb_change_window_attributes(connection, window, XCB_CW_SAVE_UNDER, &noSaveUnder);
    xcb_flush(connection);
}

void NotchPanel::setContent(NotchContainer* content)
{
    if (m_content == content)
        return;
    delete m_content;
    m_content = content;
    if (!content)
        return;
    content->setParent(this);
    content->setGeometry(rect());
    connect(content, &NotchContainer::outlineChanged, this, &NotchPanel::followOutline);
    content->setVisible(true);
    followOutline();
}

void NotchPanel::place(const QRect& frame)
{
    m_frame = frame;
    setGeometry(frame);
    placeThroughSway();
}

void NotchPanel::followOutline()
{
    if (m_translucent || !m_content)
        return;
    // Without a compositor the window itself takes the outline's shape.
    const QPainterPath outline = m_content->outline().translated(m_content->pos());
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

void NotchPanel::resizeEvent(QResizeEvent*)
{
    if (m_content)
        m_content->setGeometry(rect());
}

bool NotchPanel::focusNextPrevChild(bool next)
{
    // A Tab before the content took the keys starts at the content's beginning, not wherever
    // Qt's own chain of the window leads.
    QWidget* content = m_content ? m_content->content() : nullptr;
    const QWidget* focused = QApplication::focusWidget();
    if (content && content->isVisible() && focused != content &&
        !(focused && content->isAncestorOf(focused))) {
        content->setFocus(Qt::TabFocusReason);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void NotchPanel::holdKeys()
{
    m_heldKeys.clear();
    m_holdingKeys = true;
}

void NotchPanel::releaseKeys()
{
    m_holdingKeys = false;
    std::vector<std::unique_ptr<QKeyEvent>> held;
    held.swap(m_heldKeys);
    for (const auto& key : held) {
        // A Tab moves the focus: each key goes to wherever the one before left it.
        QWidget* focused = QApplication::focusWidget();
        QWidget* target = focused && isAncestorOf(focused) ? focused : this;
        QCoreApplication::sendEvent(target, key.get());
    }
}

void NotchPanel::dropKeys()
{
    m_holdingKeys = false;
    m_heldKeys.clear();
}

bool NotchPanel::event(QEvent* event)
{
    // A typist's burst, not a held key's repeats: enough for a few Tabs and a Return.
    constexpr std::size_t kMostHeldKeys = 16;
    if (m_holdingKeys && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape) {
            if (!key->isAutoRepeat() && m_heldKeys.size() < kMostHeldKeys)
                m_heldKeys.emplace_back(key->clone());
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::WindowDeactivate)
        Q_EMIT deactivated();
    else if (event->type() == QEvent::WindowActivate)
        Q_EMIT activated();
    return QWidget::event(event);
}

void NotchPanel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // A held key repeats; the cancel is one press.
        if (!event->isAutoRepeat() && onCancel)
            onCancel();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
