/*
 * An application-wide event filter hands a left press that lands just outside a small button to
 * that button, as if it had hit its face. Buttons register once through extend(), and a press
 * looks for the nearest registered one whose enlarged rectangle holds the point. The chosen button
 * and the widget the press landed on are then remembered, so that the moves and the release follow
 * the press until no mouse button is down.
 */
#include "views/HitArea.h"

#include "views/Tile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>

namespace {

// Watches every press of the application; those next to a small button go to it, and so does the
// rest of that press (moves and the release), which Qt sends to where the press landed.
class Redirect : public QObject {
public:
    static Redirect& instance()
    {
        // The application object owns the filter, so qApp must exist before the first button is
        // registered.
        static auto* redirect = new Redirect(qApp);
        return *redirect;
    }

    // Buttons are held weakly: a destroyed one leaves a null entry, which the next search removes,
    // so nothing has to unregister.
    void add(QAbstractButton* button)
    {
        if (!m_buttons.contains(button))
            m_buttons.append(button);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // What this sends on passes here again.
        if (m_forwarding)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        // Qt reports the second press of a quick pair as a double click, so it starts a redirect
        // as well.
        case QEvent::MouseButtonDblClick:
            return press(watched, static_cast<QMouseEvent*>(event));
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            return follow(watched, static_cast<QMouseEvent*>(event));
        default:
            return false;
        }
    }

private:
    explicit Redirect(QObject* parent)
        : QObject(parent)
    {
        qApp->installEventFilter(this);
    }

    static bool takesClicks(const QWidget* widget)
    {
        return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
               qobject_cast<const Tile*>(widget);
    }

    bool press(QObject* watched, QMouseEvent* event)
    {
        auto* receiver = qobject_cast<QWidget*>(watched);
        if (!receiver || event->button() != Qt::LeftButton)
            return false;
        // The parents count too: a press on a plain child inside a tile belongs to the tile.
        for (const QWidget* w = receiver; w; w = w->parentWidget()) {
            if (takesClicks(w))
                return false;
        }
        const QPoint global = event->globalPosition().toPoint();
        QAbstractButton* nearest = nullptr;
        double nearestDistance = 0;
        // Null entries must go before the loop, which dereferences each pointer unchecked.
        m_buttons.removeAll(nullptr);
        for (const QPointer<QAbstractButton>& button : std::as_const(m_buttons)) {
            if (button->window() != receiver->window() || !button->isVisible() || !button->isEnabled() ||
                !HitArea::of(button).contains(global))
                continue;
            // Neighbouring areas can overlap, so the closest centre wins; on a tie the button
            // registered first keeps it.
            const QPointF centre = button->mapToGlobal(QRectF(button->rect()).center());
            const double distance = QLineF(centre, QPointF(global)).length();
            if (!nearest || distance < nearestDistance) {
                nearest = button;
                nearestDistance = distance;
            }
        }
        if (!nearest)
            return false;
        m_target = nearest;
        m_receiver = receiver;
        forward(event);
        return true;
    }

    bool follow(QObject* watched, QMouseEvent* event)
    {
        if (!m_target || watched != m_receiver)
            return false;
        forward(event);
        // With a second mouse button still held, the redirect lasts until that one is released
        // too.
        if (event->type() == QEvent::MouseButtonRelease && event->buttons() == Qt::NoButton) {
            m_target = nullptr;
            m_receiver = nullptr;
        }
        return true;
    }

    // Inside the hit area the button hears the point nearest on its face; outside, where it is, so
    // dragging off the area cancels the click as it would on the face.
    void forward(QMouseEvent* event)
    {
        const QPoint global = event->globalPosition().toPoint();
        QPoint local = m_target->mapFromGlobal(global);
        if (HitArea::of(m_target).contains(global)) {
            const QRect face = m_target->rect();
            // For a 16 by 16 face the area spans local -4 to 19, so a press at (-3, 18) is moved
            // to (0, 15), which the button accepts as its own.
            local = QPoint(std::clamp(local.x(), face.left(), face.right()),
                           std::clamp(local.y(), face.top(), face.bottom()));
        }
        QMouseEvent copy(event->type(), QPointF(local), QPointF(m_target->mapToGlobal(local)),
                         event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
        // sendEvent runs the application's filters again before it returns; the flag lets the copy
        // through instead of redirecting it once more.
        m_forwarding = true;
        QApplication::sendEvent(m_target, &copy);
        m_forwarding = false;
    }

    QList<QPointer<QAbstractButton>> m_buttons;
    QPointer<QAbstractButton> m_target;
    QPointer<QWidget> m_receiver;
    bool m_forwarding = false;
};

} // namespace

namespace HitArea {

void extend(QAbstractButton* button)
{
    Redirect::instance().add(button);
}

// Grows each side shorter than minimumSide and leaves longer ones alone. A width of 17 lacks 7
// pixels: 3 go to the left and 4 to the right, so odd differences still add up to 24.
QRect of(const QAbstractButton* button)
{
    const QRect face(button->mapToGlobal(QPoint(0, 0)), button->size());
    const int growX = std::max(0, minimumSide - face.width());
    const int growY = std::max(0, minimumSide - face.height());
    return face.adjusted(-growX / 2, -growY / 2, growX - growX / 2, growY - growY / 2);
}

} // namespace HitArea
