#pragma once

#include <QString>

#include <QCoro/QCoroTask>

// The token as the user hands it over, pasted in the settings or piped to `tallywick --with-token`.
namespace StoredToken {

// Larger input is no token: refused before the keyring sees it.
inline constexpr qsizetype maxBytes = 64 * 1024;

extern const QString noKeyringMessage;
extern const QString noKeyringToRemoveMessage;

// Trims the text and stores it (or removes the stored token when nothing remains), then restarts
// the renewal clock. False when the text is too large, or the keyring would not store or remove it.
QCoro::Task<bool> replace(QString text);

} // namespace StoredToken
