#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>

#include <chrono>
#include <optional>

// The state the relay sends to Instagram: the app's own state and the time it was issued, signed
// with the relay's key (HMAC-SHA256), as "<app state>.<issued, Unix seconds>.<signature>". The
// callback needs nothing but the keys to check it, so any relay with the same keys takes it, before
// and after a restart.
namespace SignedState {

// A key shorter than this is refused at start; a built-in key is none at all.
constexpr qsizetype kMinKeyBytes = 32;
// How long a sign-in may take from /login to the callback.
constexpr std::chrono::seconds kLifetime{600};
// How far another instance's clock may run ahead of this one's.
constexpr std::chrono::seconds kClockSkew{60};

// The form of the app's state value: 36 characters, upper-case hexadecimal digits in groups of 8,
// 4, 4, 4 and 12 joined by hyphens.
bool isAppState(QStringView state);

// `appState` (of the app's form), issued at `issued`, signed with `key`.
QString sign(const QString& appState, const QDateTime& issued, const QByteArray& key);

// The app's state inside `state` when one of `keys` signed it no longer than the lifetime before
// `now` and not after now plus the skew; none otherwise. The signatures are compared in constant
// time against every key.
std::optional<QString> open(QStringView state, const QDateTime& now, const QList<QByteArray>& keys);

} // namespace SignedState
