#pragma once

class QProcess;

namespace TestSupport {

// Asks `process` to end, and kills it when it has not within `timeoutMs`; nothing when there is
// none or it is not running.
void stopProcess(QProcess* process, int timeoutMs = 5000);

} // namespace TestSupport
