#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// The one access token, in the desktop keyring (Secret Service). Never a plain-text fallback.
//
// The item has the attributes server "Tallywick" and user "instagram-token" and holds the token as
// UTF-8 text (type "plaintext"), so `secret-tool lookup server Tallywick user instagram-token`
// prints it. Items written by earlier versions (type "base64") and items without a type, as
// `secret-tool store` makes them, are read too.
namespace Keychain {

// What the keyring answered when asked for the token.
struct Lookup {
    enum class Outcome {
        token,      // `token` holds it
        noItem,     // nothing stored: signed out
        unreadable, // locked, no Secret Service, or refused: `problem` says which, for the user
    };
    Outcome outcome = Outcome::noItem;
    QString token;
    QString problem;
};

QCoro::Task<Lookup> read();
// The stored token; none when there is no item or the keyring cannot be read.
QCoro::Task<std::optional<QString>> load();
// Stores the token over the one stored before (an overwrite: a failure leaves the old one). False
// when it could not be stored, or when the token is blank or holds a NUL.
QCoro::Task<bool> save(QString token);
// Removes the token; a missing item is not an error. False when the keyring could not be reached
// or would not remove it.
QCoro::Task<bool> remove();

} // namespace Keychain
