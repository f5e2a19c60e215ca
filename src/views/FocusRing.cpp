/*
 * One flag shared by all rings records whether the last input came from keys or the pointer; an
 * application-wide event filter keeps it and makes every living ring follow a change. Each ring
 * picks its target on focus changes and then watches that widget and its ancestors for moves,
 * resizes and visibility. These paths all meet in follow(), the one place that shows and positions
 * the ring.
 */
#include "views/FocusRing.h"

#include "views/PainterHighQuality.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

#include <cmath>

namespace {

// Its presence on a control opts the control in; its value is the corner radius.
constexpr char kRadiusProperty[] = "tallywickFocusRadius";

bool keyboard = false;

// The constructor adds a ring and the destructor removes it, so setKeyboard never calls a
// destroyed one.
QList<FocusRing*>& rings()
{
    static QList<FocusRing*> all;
    return all;
}

void setKeyboard(bool on)
{
    if (keyboard == on)
        return;
    keyboard = on;
    for (FocusRing* ring : rings())
        ring->follow();
}

// A modifier alone is no sign of keyboard use: pressing Control for a Control-click would
// otherwise bring up the ring.
bool modifierOnly(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_Super_L || key == Qt::Key_Super_R;
}

// Watches every event of the application for the last kind of input.
class InputTracker final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (!modifierOnly(static_cast<QKeyEvent*>(event)->key()))
                setKeyboard(true);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
            setKeyboard(false);
            break;
        case QEvent::FocusIn: {
            // Other reasons, such as a window being activated, leave the flag as the last input
            // set it.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                reason == Qt::ShortcutFocusReason)
                setKeyboard(true);
            break;
        }
        default:
            break;
        }
        // Only observes: the event still reaches its receiver.
        return false;
    }
};

void trackInput()
{
    // The application owns the tracker, and the QPointer clears itself when that goes, so a dead
    // tracker is never taken for a live one.
    static QPointer<InputTracker> tracker;
    if (tracker || !qApp)
        return;
    tracker = new InputTracker(qApp);
    qApp->installEventFilter(tracker);
}

} // namespace

FocusRing::FocusRing(const Theme::FocusRingStyle& style, QWidget* root)
    : QFocusFrame(root)
    , m_st(style)
    , m_root(root)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    trackInput();
    rings().append(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { retarget(now); });
}

FocusRing::~FocusRing()
{
    rings().removeOne(this);
}

// Call this before the control takes focus: retarget looks for the property only when focus
// changes.
void FocusRing::setShape(QWidget* control, double radius)
{
    control->setProperty(kRadiusProperty, radius);
}

bool FocusRing::keyboardInput()
{
    return keyboard;
}

QWidget* FocusRing::target() const
{
    return isVisible() ? m_target.data() : nullptr;
}

// Rounded up to whole pixels so the stroke's outer edge is not clipped: a gap of 1 and a width of
// 1.5 give 3.
double FocusRing::margin() const
{
    return std::ceil(m_st.gap + m_st.width);
}

void FocusRing::retarget(QWidget* focused)
{
    QWidget* target = focused && m_root->isAncestorOf(focused) && focused->property(kRadiusProperty).isValid()
                          ? focused
                          : nullptr;
    if (target != m_target) {
        for (const QPointer<QWidget>& watched : std::as_const(m_watched)) {
            if (watched)
                watched->removeEventFilter(this);
        }
        m_watched.clear();
        m_target = target;
        // The ring is placed in the root's coordinates, so a move of any widget in between shifts
        // it as well.
        for (QWidget* widget = target; widget && widget != m_root; widget = widget->parentWidget()) {
            widget->installEventFilter(this);
            m_watched.append(widget);
        }
    }
    follow();
}

void FocusRing::follow()
{
    if (!m_target || !keyboard || !m_target->isVisible() || QApplication::focusWidget() != m_target) {
        hide();
        return;
    }
    const int grow = int(margin());
    const QRect face(m_target->mapTo(m_root, QPoint(0, 0)), m_target->size());
    setGeometry(face.adjusted(-grow, -grow, grow, grow));
    raise();
    show();
    update();
}

bool FocusRing::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        follow();
        break;
    default:
        break;
    }
    return false;
}

void FocusRing::paintEvent(QPaintEvent*)
{
    if (!m_target)
        return;
    QPainter painter(this);
    PainterHighQuality hq(painter);
    // The ring's middle line, `gap` and half the width out from the face.
    const double grow = margin();
    // With a gap of 2 and a width of 2 the line runs 3 out from the face and the stroke covers 2
    // to 4. Adding the same distance to the radius keeps the corners parallel to the face's.
    const double out = m_st.gap + m_st.width / 2;
    const QRectF face(grow, grow, width() - 2 * grow, height() - 2 * grow);
    const QRectF ring = face.adjusted(-out, -out, out, out);
    const double radius = m_target->property(kRadiusProperty).toDouble();
    const QPainterPath path = radius < 0 ? Theme::capsule(ring) : Theme::continuousRect(ring, radius + out);
    QPen pen{QColor(m_st.colour)};
    pen.setWidthF(m_st.width);
    painter.strokePath(path, pen);
}
