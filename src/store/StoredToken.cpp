#include "store/StoredToken.h"

#include "desktop/Clock.h"
#include "desktop/Settings.h"
#include "model/Keychain.h"

namespace StoredToken {

const QString noKeyringMessage =
    QStringLiteral("Couldn't store the token: no keyring is available. Start your desktop's keyring (Secret "
                   "Service) and try again.");
const QString noKeyringToRemoveMessage =
    QStringLiteral("Couldn't remove the token: no keyring is available. Start your desktop's keyring (Secret "
                   "Service) and try again.");

QCoro::Task<bool> replace(QString text)
{
    if (text.toUtf8().size() > maxBytes)
        co_return false;
    const QString token = text.trimmed();
    const bool stored = token.isEmpty() ? co_await Keychain::remove() : co_await Keychain::save(token);
    if (stored)
        Settings::setTokenRefreshedAt(Clock::now());
    co_return stored;
}

} // namespace StoredToken
