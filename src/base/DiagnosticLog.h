#pragma once

#include <QString>

// The plain-text diagnostic log: what Tallywick asked the Graph APIs and what came back, and the
// milestones of each refresh, so that a user who cannot sign in can be pointed to it.
// $XDG_STATE_HOME/Tallywick/Tallywick.log; folder 0700, file 0600.
namespace DiagnosticLog {

// Appends one line stamped with the time of the call. The file work is queued to the writer thread
// (WriterThread), in the order of the calls, so the caller never waits on the disk. Never fails
// towards the caller.
void write(const QString& line);
// Waits until every line written so far is in the file. On the writer thread it returns at once:
// the lines it wrote follow the job that wrote them.
void flush();
QString path();        // absolute path of the log
QString pathForUser(); // the same with the home folder written as "~"

} // namespace DiagnosticLog
