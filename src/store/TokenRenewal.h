#pragma once

#include <QDateTime>
#include <QString>

#include <QCoro/QCoroTask>

// Long-lived Instagram tokens expire unless exchanged now and then.
namespace TokenRenewal {

inline constexpr qint64 interval = 604800; // seconds: one week

// Records that the stored token was set or renewed at `time` (the "tokenRefreshedAt" setting).
void recordRefreshedAt(const QDateTime& time);

// The token to use from now on: renewed and stored when more than a week has passed since the
// recorded time, otherwise (or when the exchange fails) `token` itself. Never fails.
QCoro::Task<QString> refreshTokenIfDue(QString token, QDateTime now);

} // namespace TokenRenewal
