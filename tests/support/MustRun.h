#pragma once

#include <QByteArray>
#include <QString>
#include <QTest>
#include <QtGlobal>

namespace TestSupport {

// CI sets TALLYWICK_TESTS_MUST_RUN=1: there a test that cannot run for want of a tool, a package or
// a privilege has found a broken machine, and says so instead of passing as skipped.
inline bool mustRun()
{
    return qEnvironmentVariable("TALLYWICK_TESTS_MUST_RUN") == u"1";
}

// Records the calling test as skipped for `reason`, or as failed where every test must run; the
// caller returns at once, as after QSKIP. TALLYWICK_SKIP below does both.
inline void skipUnlessRequired(const QString& reason, const char* file, int line)
{
    if (mustRun()) {
        const QByteArray message = "cannot run, and TALLYWICK_TESTS_MUST_RUN=1: " + reason.toUtf8();
        QTest::qFail(message.constData(), file, line);
    } else {
        QTest::qSkip(reason.toUtf8().constData(), file, line);
    }
}

} // namespace TestSupport

// QSKIP for want of something the machine lacks: a failure where every test must run.
#define TALLYWICK_SKIP(reason)                                                                               \
    do {                                                                                                     \
        TestSupport::skipUnlessRequired(QString(reason), __FILE__, __LINE__);                                \
        return;                                                                                              \
    } while (false)
