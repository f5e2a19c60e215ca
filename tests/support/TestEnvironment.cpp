#include "support/TestEnvironment.h"

#include <QDir>
#include <QtGlobal>

namespace TestSupport {

void requireIsolatedHome()
{
    const QString home = qEnvironmentVariable("HOME");
    if (!home.contains(QStringLiteral("tallywick-test.")))
        qFatal("tests must run in a throwaway tree (tests/support/run-isolated.sh); HOME is %s",
               qPrintable(home));
}

QString dataPath(const QString& name)
{
    return QStringLiteral(TALLYWICK_SOURCE_DIR "/tests/data/") + name;
}

} // namespace TestSupport
