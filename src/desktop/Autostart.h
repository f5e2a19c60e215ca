#pragma once

#include <QString>

// Launching at login through an XDG autostart entry, $XDG_CONFIG_HOME/autostart/tallywick.desktop.
namespace Autostart {

enum class Status {
    notRegistered = 0,
    enabled = 1,
};

QString entryPath();

// Enabled while the entry exists and the desktop is not told to skip it (Hidden=true, or GNOME's
// X-GNOME-Autostart-enabled=false).
Status status();

// Writes the entry for the running executable; false when it could not be written.
bool registerLoginItem();
// Removes the entry; false when it exists and could not be removed.
bool unregisterLoginItem();

// The entry's text for a program at an absolute path; empty when the path cannot be written into
// an Exec line (a line break in it).
QString entryText(const QString& program);
// One Exec argument, quoted and escaped as desktop entries require.
QString execArgument(const QString& argument);

} // namespace Autostart
