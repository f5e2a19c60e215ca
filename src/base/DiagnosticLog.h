#pragma once

#include <QString>

// The plain-text diagnostic log: what Tallywick asked the Graph APIs and what came back, and the
// milestones of each refresh, so that a user who cannot sign in can be pointed to it.
// $XDG_STATE_HOME/Tallywick/Tallywick.log; folder 0700, file 0600.
namespace DiagnosticLog {

// Appends one timestamped line. Never fails towards the caller.
void write(const QString& line);
QString path();        // absolute path of the log
QString pathForUser(); // the same with the home folder written as "~"

} // namespace DiagnosticLog
