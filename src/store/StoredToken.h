#pragma once

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// The token as the user hands it over, pasted in the settings or piped to `tallywick --with-token`.
namespace StoredToken {

// Larger input is no token: refused before the keyring sees it.
inline constexpr qsizetype maxBytes = 64 * 1024;

QString tooLongMessage();
QString noKeyringMessage();
QString noKeyringToRemoveMessage();
QString notAnsweringMessage();
QString notAnsweringToRemoveMessage();
// What the user reads when the Graph API refuses a pasted token, with the API's reason.
QString refusedMessage(const QString& reason);

// What a text meant to hold one token says: the token (empty: none at all), or why it is no token.
// A token is at most maxBytes of UTF-8 without NUL, on one line (LF, CR and CRLF all end one) with
// blank lines around it allowed; it is trimmed, and a leading byte order mark is dropped. Whatever
// the source: piped in by the user or handed back by the renewal.
struct Parsed {
    std::optional<QString> token;
    QString refusal;
};
Parsed parse(const QByteArray& bytes);
Parsed parse(const QString& text);

// How storing or removing ended: done, or what to tell the user.
struct Outcome {
    QString problem; // empty when done
    explicit operator bool() const { return problem.isEmpty(); }
};

// Trims the text and stores it (or signs out when nothing remains), then restarts the renewal
// clock. Fails when the text is too large, or the keyring would not store or remove it.
QCoro::Task<Outcome> replace(QString text);

// Removes the stored token, then the remembered account id, which belongs to it, and restarts
// the renewal clock. Fails, changing nothing, when the keyring would not remove the token.
QCoro::Task<Outcome> signOut();

} // namespace StoredToken
