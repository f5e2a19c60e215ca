#include "store/TokenRenewal.h"

#include "model/InstagramAPI.h"
#include "model/Keychain.h"

#include <QLoggingCategory>
#include <QSettings>

Q_DECLARE_LOGGING_CATEGORY(lcStore)

namespace TokenRenewal {

namespace {

const QString kRefreshedAtKey = QStringLiteral("tokenRefreshedAt");

// Missing or not a date: the distant past, so the token is due at once.
std::optional<QDateTime> refreshedAt()
{
    const QVariant value =
        QSettings(QStringLiteral("Tallywick"), QStringLiteral("Tallywick")).value(kRefreshedAtKey);
    // Only a stored date counts: text that merely parses as one (a hand edit) does not.
    if (value.typeId() != QMetaType::QDateTime)
        return std::nullopt;
    const QDateTime time = value.toDateTime();
    return time.isValid() ? std::optional(time) : std::nullopt;
}

} // namespace

void recordRefreshedAt(const QDateTime& time)
{
    QSettings(QStringLiteral("Tallywick"), QStringLiteral("Tallywick"))
        .setValue(kRefreshedAtKey, time.toUTC());
}

QCoro::Task<QString> refreshTokenIfDue(QString token, QDateTime now)
{
    const std::optional<QDateTime> last = refreshedAt();
    if (last && last->msecsTo(now) <= interval * 1000)
        co_return token;

    QString renewed;
    try {
        renewed = co_await InstagramAPI::refreshToken(token);
    } catch (const std::exception&) {
        co_return token; // silent: the next refresh tries again
    }
    // Signed out or replaced while the exchange ran: storing now would bring the old token back.
    if (co_await Keychain::load() != token)
        co_return renewed;
    // A token the keyring would not take is still good for this refresh; leaving the clock
    // alone makes the next refresh try to store one again.
    if (co_await Keychain::save(renewed))
        recordRefreshedAt(QDateTime::currentDateTimeUtc());
    else
        qCWarning(lcStore) << "renewed the token but the keyring would not store it";
    co_return renewed;
}

} // namespace TokenRenewal
