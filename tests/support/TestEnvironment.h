#pragma once

#include <QByteArray>
#include <QString>

namespace TestSupport {

// Fails the whole run unless HOME and the XDG folders point into a throwaway tree
// (tests/support/run-isolated.sh sets one up).
void requireIsolatedHome();

// The permission bits of the entry itself, not of a link's target; -1 when there is none.
int modeOf(const QString& path);

// An environment variable set until the end of the scope, then restored, or unset again if it
// was unset before.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const QByteArray& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void set(const QByteArray& value);

private:
    const char* m_name;
    bool m_wasSet;
    QByteArray m_saved;
};

} // namespace TestSupport
