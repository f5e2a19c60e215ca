#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <sys/stat.h>

namespace TestSupport {

void requireIsolatedHome()
{
    const QString home = qEnvironmentVariable("HOME");
    if (!home.contains(QStringLiteral("tallywick-test.")))
        qFatal("tests must run in a throwaway tree (tests/support/run-isolated.sh); HOME is %s",
               qPrintable(home));
}

int modeOf(const QString& path)
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

ScopedEnvironment::ScopedEnvironment(const char* name, const QByteArray& value)
    : m_name(name)
    , m_wasSet(qEnvironmentVariableIsSet(name))
    , m_saved(qgetenv(name))
{
    set(value);
}

ScopedEnvironment::~ScopedEnvironment()
{
    if (m_wasSet)
        qputenv(m_name, m_saved);
    else
        qunsetenv(m_name);
}

void ScopedEnvironment::set(const QByteArray& value)
{
    qputenv(m_name, value);
}

} // namespace TestSupport
