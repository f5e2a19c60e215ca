#pragma once

#include <QDBusMessage>
#include <QList>
#include <QObject>

namespace TestSupport {

// Every signal a host connected to an object would hear, in order: connect the signals to hear().
class BusListener : public QObject {
    Q_OBJECT
public:
    QList<QDBusMessage> heard;

public Q_SLOTS:
    void hear(const QDBusMessage& message) { heard.append(message); }
};

} // namespace TestSupport
