#include "desktop/Notifications.h"

#include "base/Logging.h"
#include "desktop/DesktopServices.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// A notification server that hangs must not keep a call open for D-Bus's 25 s.
constexpr int kCallTimeoutMs = 5000;

} // namespace

Notifications::Notifications(QObject* parent)
    : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                SLOT(actionInvoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                SLOT(closed(uint, uint)));
}

void Notifications::show(const QString& summary, const QString& body, const std::optional<QUrl>& link)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCInfo(lcHistory) << "no session bus; notification dropped";
        return;
    }
    QStringList actions;
    if (link)
        //: The button on a notification of a post taking off.
        actions << QStringLiteral("default") << QCoreApplication::translate("Notifications", "Open post");
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("tallywick")}};
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // Servers read the body as a little markup: a caption's "<" stays a "<".
    call << QStringLiteral("Tallywick") << uint(0) << QStringLiteral("tallywick") << summary
         << body.toHtmlEscaped() << actions << hints << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kCallTimeoutMs), this);
    const QUrl url = link.value_or(QUrl());
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, url](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const QDBusPendingReply<uint> reply = *done;
        if (reply.isError()) {
            qCInfo(lcHistory).noquote() << "no notification shown:" << reply.error().name();
            return;
        }
        const uint id = reply.value();
        if (url.isValid())
            m_links.insert(id, url);
        Q_EMIT shown(id);
    });
}

void Notifications::actionInvoked(uint id, const QString& action)
{
    // Any client on the bus may send this signal: only our own notifications' ids count.
    const auto found = m_links.constFind(id);
    if (found == m_links.constEnd() || action != QLatin1String("default"))
        return;
    const QUrl link = *found;
    m_links.erase(found);
    DesktopServices::openPostLink(link);
}

void Notifications::closed(uint id, uint)
{
    m_links.remove(id);
}
