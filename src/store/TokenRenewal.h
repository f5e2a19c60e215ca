#pragma once

#include <QDateTime>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>

// Long-lived Instagram tokens expire unless exchanged now and then.
namespace TokenRenewal {

inline constexpr std::chrono::seconds interval{604800}; // one week

// The token to use from now on: renewed and stored when more than a week has passed since the
// recorded time, otherwise (or when the exchange fails) `token` itself. Never fails.
QCoro::Task<QString> refreshTokenIfDue(QString token, QDateTime now);

} // namespace TokenRenewal
