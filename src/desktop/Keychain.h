#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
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

// How a save or remove ended; true when it was done.
struct Change {
    enum class Outcome {
        done,
        failed,       // no keyring, locked, or refused
        notAnswering, // the keyring did not answer within `patience`
    };
    Outcome outcome = Outcome::failed;
    explicit operator bool() const { return outcome == Outcome::done; }
};

// How long a keyring that does not answer at all (a stopped or hung daemon) is waited for before
// a call gives up; a keyring that answers may take longer, for an unlock prompt.
inline constexpr std::chrono::milliseconds patience{3000};

QCoro::Task<Lookup> read();
// The stored token; none when there is no item or the keyring cannot be read.
QCoro::Task<std::optional<QString>> load();
// Stores the token over the one stored before (an overwrite: a failure leaves the old one). Fails
// when it could not be stored, or when the token is blank or holds a NUL.
QCoro::Task<Change> save(QString token);
// Stores `token` only while the keyring still holds `expected`, looked up and stored in one call:
// no save or remove from elsewhere in the app can come between the two. None when it holds
// anything else, nothing, or cannot be read; then nothing is stored.
QCoro::Task<std::optional<Change>> saveIfUnchanged(QString expected, QString token);
// Removes the token; a missing item is not an error. Fails when the keyring could not be reached
// or would not remove it.
QCoro::Task<Change> remove();

// Tests hold a call on the keyring thread with this, to line others up behind it: `hook` runs
// there as each call begins. An empty one removes it.
void setCallHook(std::function<void()> hook);

} // namespace Keychain
