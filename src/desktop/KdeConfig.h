#pragma once

#include <QByteArray>
#include <QList>
#include <QStandardPaths>
#include <QString>

#include <optional>

// KDE's settings files (kdeglobals, colour schemes) as KConfig reads them, for the few keys the
// app follows; the files are anyone's to write, so nothing in them is trusted further than a key.
namespace KdeConfig {

// The file `name` of each folder that holds one, highest first (e.g. $XDG_CONFIG_HOME, then
// $XDG_CONFIG_DIRS), as KConfig cascades them. A file over 1 MiB is no settings file: left out.
QList<QByteArray> cascade(QStandardPaths::StandardLocation location, const QString& name);

// The value of `key` in `group` of one file's text, the last one where a group repeats; none when
// there is no such entry. "[Colors:Window][Inactive]" is a group of its own, and "Key[$e]" or
// "Key[de]" are other entries than "Key".
std::optional<QString> value(const QByteArray& text, const QString& group, const QString& key);

} // namespace KdeConfig
