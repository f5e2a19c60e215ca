/*
 * Exports the object on a bus connection and records who registers with it, from start() until
 * stop() or destruction.
 */
#include "support/FakeWatcher.h"

namespace TestSupport {

namespace {

const QString kService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kPath = QStringLiteral("/StatusNotifierWatcher");

} // namespace

FakeWatcher::FakeWatcher(QDBusConnection bus)
    : m_bus(std::move(bus))
{
}

FakeWatcher::~FakeWatcher()
{
    stop();
}

bool FakeWatcher::start()
{
    // The object goes first: once the name appears, clients may call at once and must find the
    // path answering.
    return m_bus.registerObject(kPath, this,
                                QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties) &&
           m_bus.registerService(kService);
}

void FakeWatcher::stop()
{
    m_bus.unregisterService(kService);
    m_bus.unregisterObject(kPath);
}

void FakeWatcher::RegisterStatusNotifierItem(const QString& service, const QDBusMessage& message)
{
    // Appended before the callback runs, so the callback already finds this registration in the
    // list.
    registrations.append({service, message.service()});
    if (onRegistration)
        onRegistration(service);
}

} // namespace TestSupport
