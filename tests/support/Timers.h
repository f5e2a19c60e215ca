#pragma once

#include <QAbstractEventDispatcher>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace TestSupport {

// What would wake the process while `root` sits idle: each object in its tree that has a timer
// registered with the event dispatcher (a running QTimer, startTimer(), an animation's tick),
// by class and object name. Empty when nothing in it polls.
inline QStringList runningTimers(const QObject* root)
{
    QStringList found;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    QList<const QObject*> objects{root};
    for (const QObject* child : root->findChildren<QObject*>())
        objects.append(child);
    for (const QObject* object : objects) {
        const auto* timer = qobject_cast<const QTimer*>(object);
        const bool registered =
            dispatcher && !dispatcher->registeredTimers(const_cast<QObject*>(object)).isEmpty();
        if (registered || (timer && timer->isActive()))
            found.append(QString::fromLatin1(object->metaObject()->className()) + u' ' +
                         object->objectName());
    }
    return found;
}

} // namespace TestSupport
