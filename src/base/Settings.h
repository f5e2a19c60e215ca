#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The user's settings ($XDG_CONFIG_HOME/Tallywick/Tallywick.conf): the only place that opens them.
namespace Settings {

// When the stored token was set or last renewed ("tokenRefreshedAt"). Only a stored date counts:
// a value that merely reads like one (a hand edit) is none, so the token is renewed at once.
std::optional<QDateTime> tokenRefreshedAt();
void setTokenRefreshedAt(const QDateTime& time);

// The Instagram account id the last sign-in or resolution found ("igUserID"); only text counts.
std::optional<QString> igUserID();
void setIgUserID(const QString& id);
// Forgotten with the token it belongs to.
void removeIgUserID();

// How large the panel draws its texts ("textSize": "default", "large" or "larger"); anything else
// reads as the default.
enum class TextSize { standard, large, larger };
TextSize textSize();
void setTextSize(TextSize size);
// Whether a post taking off is announced on the desktop ("notifyBreakouts"); on unless turned off.
bool notifyBreakouts();
void setNotifyBreakouts(bool on);
// Whether the panel draws in its high-contrast palette whatever the desktop asks
// ("increaseContrast"); off unless turned on.
bool increaseContrast();
void setIncreaseContrast(bool on);

// The language the panel speaks ("language": a locale name such as "de" or "pt_BR"); empty follows
// the system. Only a short name of letters and one underscore counts.
QString language();
void setLanguage(const QString& language);

} // namespace Settings
