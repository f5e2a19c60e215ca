#pragma once

#include <QString>

// The folders Tallywick keeps files in, from the XDG variables (a relative one is ignored, as the
// XDG rules say). Each is absolute, or empty when none can be worked out: then nothing is written.
namespace Paths {

// $XDG_CACHE_HOME/Tallywick: thumbnails and snapshot.json. Made (mode 0700) on first use, once per
// process.
QString cacheFolder();
// $XDG_STATE_HOME/Tallywick (default ~/.local/state/Tallywick): the diagnostic log. Not made here.
QString stateFolder();
// $XDG_DATA_HOME/Tallywick (default ~/.local/share/Tallywick): the history. Not made here.
QString dataFolder();
// $XDG_RUNTIME_DIR when it is set and absolute: the single-instance socket.
QString runtimeFolder();

// The path with the home folder written as "~", for messages.
QString forUser(const QString& path);

} // namespace Paths
