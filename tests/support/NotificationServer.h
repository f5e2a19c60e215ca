#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace TestSupport {

// Stands in for the desktop's notification server on the suite's private session bus, for the
// life of the object.
class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    NotificationServer();
    ~NotificationServer() override;
    NotificationServer(const NotificationServer&) = delete;
    NotificationServer& operator=(const NotificationServer&) = delete;

    // False when the bus would not take the name.
    bool registered() const { return m_registered; }

    QStringList summaries; // of every notification shown, in order
    QStringList bodies;

public Q_SLOTS:
    uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout);
    QStringList GetCapabilities() { return {QStringLiteral("actions")}; }

private:
    QDBusConnection m_bus;
    bool m_registered = false;
};

} // namespace TestSupport
