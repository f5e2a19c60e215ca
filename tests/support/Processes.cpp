#include "support/Processes.h"

#include <QProcess>

namespace TestSupport {

void stopProcess(QProcess* process, int timeoutMs)
{
    if (!process || process->state() == QProcess::NotRunning)
        return;
    process->terminate();
    if (!process->waitForFinished(timeoutMs)) {
        process->kill();
        process->waitForFinished(timeoutMs);
    }
}

} // namespace TestSupport
