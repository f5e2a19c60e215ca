/*
 * Answers notification calls on the session bus and keeps each summary and body for the test to
 * read.
 */
#include "support/NotificationServer.h"

namespace TestSupport {

namespace {
// Names a connection separate from QDBusConnection::sessionBus(), so the server is a bus client of
// its own, and the destructor can close it without touching the shared one.
const QString kConnection = QStringLiteral("fake-notifications");
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
} // namespace

NotificationServer::NotificationServer()
    : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnection))
{
    m_registered =
        m_bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots) && m_bus.registerService(kService);
}

NotificationServer::~NotificationServer()
{
    m_bus.unregisterService(kService);
    m_bus.unregisterObject(kPath);
    QDBusConnection::disconnectFromBus(kConnection);
}

uint NotificationServer::Notify(const QString&, uint, const QString&, const QString& summary,
                                const QString& body, const QStringList&, const QVariantMap&, int)
{
    summaries.append(summary);
    bodies.append(body);
    // The count serves as the notification's id: 1 for the first, 2 for the second. It is never 0,
    // which the notification specification does not allow as an id.
    return uint(summaries.size());
}

} // namespace TestSupport
