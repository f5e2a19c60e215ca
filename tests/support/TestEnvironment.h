#pragma once

#include <QString>

namespace TestSupport {

// Fails the whole run unless HOME and the XDG folders point into a throwaway tree
// (tests/support/run-isolated.sh sets one up).
void requireIsolatedHome();

// A file under tests/data.
QString dataPath(const QString& name);

} // namespace TestSupport
