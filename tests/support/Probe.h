#pragma once

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QTest>

namespace TestSupport {

// Some cases need process-wide state from scratch (libsecret's bus connection, the cache folder
// worked out once per process): the suite starts a fresh copy of its own binary with `variable`
// set, and that copy runs `probe` instead of the tests.
inline QProcessEnvironment probeEnvironment(const char* variable)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(variable), QStringLiteral("1"));
    return environment;
}

template <typename Suite> int runSuiteOrProbe(int argc, char** argv, const char* variable, int (*probe)())
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(variable))
        return probe();
    Suite suite;
    return QTest::qExec(&suite, argc, argv);
}

} // namespace TestSupport
