#include "store/StoredToken.h"

#include "base/Clock.h"
#include "base/Settings.h"
#include "desktop/Keychain.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringDecoder>

namespace StoredToken {

QString noKeyringMessage()
{
    return QCoreApplication::translate(
        "StoredToken", "Couldn't store the token: no keyring is available. Start your desktop's "
                       "keyring (Secret Service) and try again.");
}

QString noKeyringToRemoveMessage()
{
    return QCoreApplication::translate(
        "StoredToken", "Couldn't remove the token: no keyring is available. Start your desktop's "
                       "keyring (Secret Service) and try again.");
}

QString tooLongMessage()
{
    return QCoreApplication::translate(
        "StoredToken", "That is too long to be an access token. Copy just the token and paste it again.");
}

QString notAnsweringMessage()
{
    return QCoreApplication::translate("StoredToken",
                                       "Couldn't store the token: the keyring is not answering. Restart your "
                                       "desktop's keyring (Secret Service) and try again.");
}

QString notAnsweringToRemoveMessage()
{
    return QCoreApplication::translate(
        "StoredToken", "Couldn't remove the token: the keyring is not answering. Restart your "
                       "desktop's keyring (Secret Service) and try again.");
}

QString refusedMessage(const QString& reason)
{
    // The advice first: the settings show the first two sentences, and the API's reason may have more.
    //: %1 is Instagram's own reason, in Instagram's words (often English).
    return QCoreApplication::translate(
               "StoredToken", "Instagram didn't accept that token: copy the whole token and paste it "
                              "again, or make a new one. Instagram said: %1")
        .arg(reason.trimmed());
}

namespace {

Parsed refused(const char* reason)
{
    return {std::nullopt, QCoreApplication::translate("StoredToken", reason)};
}

} // namespace

Parsed parse(const QByteArray& bytes)
{
    if (bytes.size() > maxBytes)
        return refused(
            QT_TRANSLATE_NOOP("StoredToken", "The input is larger than 64 KiB, which no access token is."));
    if (bytes.contains('\0'))
        return refused(
            QT_TRANSLATE_NOOP("StoredToken", "The input holds a NUL byte, which no access token does."));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return refused(QT_TRANSLATE_NOOP("StoredToken", "The input is not UTF-8 text."));
    if (text.startsWith(QChar::ByteOrderMark)) // some editors save one in front of the token
        text.remove(0, 1);

    // Any line break counts, a lone CR as well: two tokens on "one line" would be stored as one.
    static const QRegularExpression lineBreak(QStringLiteral(R"(\r\n|[\n\r\v\f\x{85}\x{2028}\x{2029}])"));
    QString token;
    for (const QString& line : text.split(lineBreak)) {
        if (line.trimmed().isEmpty())
            continue;
        if (!token.isEmpty())
            return refused(
                QT_TRANSLATE_NOOP("StoredToken", "The input has more than one line; give only the token."));
        token = line.trimmed();
    }
    return {token, {}};
}

Parsed parse(const QString& text)
{
    // A lone surrogate (a JSON escape can make one) has no UTF-8 form.
    if (!text.isValidUtf16())
        return refused(QT_TRANSLATE_NOOP("StoredToken", "The input is not UTF-8 text."));
    return parse(text.toUtf8());
}

QCoro::Task<Outcome> replace(QString text)
{
    const QString token = text.trimmed();
    if (text.toUtf8().size() > maxBytes)
        co_return Outcome{tooLongMessage()};
    if (token.isEmpty())
        co_return co_await signOut();
    const Keychain::Change stored = co_await Keychain::save(token);
    switch (stored.outcome) {
    case Keychain::Change::Outcome::done:
        Settings::setTokenRefreshedAt(Clock::now());
        co_return Outcome{};
    case Keychain::Change::Outcome::failed:
        co_return Outcome{noKeyringMessage()};
    case Keychain::Change::Outcome::notAnswering:
        co_return Outcome{notAnsweringMessage()};
    }
    Q_UNREACHABLE();
}

QCoro::Task<Outcome> signOut()
{
    const Keychain::Change removed = co_await Keychain::remove();
    switch (removed.outcome) {
    case Keychain::Change::Outcome::done:
        Settings::removeIgUserID();
        Settings::setTokenRefreshedAt(Clock::now());
        co_return Outcome{};
    case Keychain::Change::Outcome::failed:
        co_return Outcome{noKeyringToRemoveMessage()};
    case Keychain::Change::Outcome::notAnswering:
        co_return Outcome{notAnsweringToRemoveMessage()};
    }
    Q_UNREACHABLE();
}

} // namespace StoredToken
