#include "store/TokenRenewal.h"

#include "base/Clock.h"
#include "base/Logging.h"
#include "base/Settings.h"
#include "desktop/Keychain.h"
#include "graph/InstagramAPI.h"
#include "store/StoredToken.h"

namespace TokenRenewal {

QCoro::Task<QString> refreshTokenIfDue(QString token, QDateTime now)
{
    // Missing or not a date: the distant past, so the token is due at once. A date still to come
    // (a clock set wrong, a restored backup) is no reason to wait for it: also due.
    const std::optional<QDateTime> last = Settings::tokenRefreshedAt();
    if (last && *last <= now && std::chrono::milliseconds(last->msecsTo(now)) <= interval)
        co_return token;

    QString renewed;
    try {
        renewed = co_await InstagramAPI::refreshToken(token);
    } catch (const std::exception&) {
        co_return token; // silent: the next refresh tries again
    }
    // What the server hands back goes into every request and the keyring: held to the rules a
    // token piped in by the user meets, or the good token stays and the next refresh asks again.
    const StoredToken::Parsed parsed = StoredToken::parse(renewed);
    if (!parsed.token || parsed.token->isEmpty()) {
        qCWarning(lcStore) << "the renewed token is no usable token; keeping the current one:"
                           << (parsed.token ? QStringLiteral("blank") : parsed.refusal);
        co_return token;
    }
    renewed = *parsed.token;
    // Signed out or replaced while the exchange ran, or until the keyring gets to it: storing
    // then would bring the old account back. The check and the store are one keyring call, so
    // a sign-out lands either before it (nothing stored) or after it (the renewed token goes).
    const std::optional<Keychain::Change> stored = co_await Keychain::saveIfUnchanged(token, renewed);
    if (!stored)
        co_return renewed;
    // A token the keyring would not take is still good for this refresh; leaving the clock
    // alone makes the next refresh try to store one again.
    if (*stored)
        Settings::setTokenRefreshedAt(Clock::now());
    else
        qCWarning(lcStore) << "renewed the token but the keyring would not store it";
    co_return renewed;
}

} // namespace TokenRenewal
