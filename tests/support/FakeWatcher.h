#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace TestSupport {

// A shell's StatusNotifierWatcher, under the names every shell uses: items register with it, and
// nothing more is asked of it.
class FakeWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)

public:
    struct Registration {
        QString service; // as the item gave it: a bus name or an object path
        QString sender;  // the item's connection
    };

    explicit FakeWatcher(QDBusConnection bus);
    ~FakeWatcher() override;

    // Takes the watcher's name and path on the bus; false when either is taken.
    bool start();
    void stop();

    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

    QList<Registration> registrations;
    // Run as the registration arrives, before the watcher answers it.
    std::function<void(const QString& service)> onRegistration;

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& service, const QDBusMessage& message);
    void RegisterStatusNotifierHost(const QString& service) { Q_UNUSED(service) }

private:
    QDBusConnection m_bus;
};

} // namespace TestSupport
