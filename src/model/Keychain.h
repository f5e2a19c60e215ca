#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// The one access token, in the desktop keyring (Secret Service). Never a plain-text fallback.
namespace Keychain {

// The stored token; none when there is no item or the keyring cannot be reached.
QCoro::Task<std::optional<QString>> load();
// Replaces the stored token. False when it could not be stored.
QCoro::Task<bool> save(QString token);
// Removes the token; a missing item is not an error. False when the keyring could not be reached
// or would not remove it.
QCoro::Task<bool> remove();

} // namespace Keychain
