#pragma once

#include "FakeGraph.h"
#include "support/XServer.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>

// The app itself, started as a user starts it, for the benchmarks that measure the whole process:
// a private Xvfb (1280 x 800), the in-process fake Graph API's sample account (40 posts, pictures
// included), no accessibility bridge. Failures end the benchmark with a line on stderr.
class AppBench {
public:
    // `name` prefixes every failure; `arguments` may name another binary (--binary path).
    AppBench(const char* name, const QStringList& arguments);

    const QString& binary() const { return m_binary; }
    FakeGraph& fake() { return m_fake; }
    // The app with `arguments`, not started yet: its output dropped, its errors passed on.
    std::unique_ptr<QProcess> process(const QStringList& arguments = {}) const;
    // A finished process, with the fake served meanwhile.
    bool finish(QProcess& started) const;
    // The token, as a user's sign-in leaves it (tallywick --with-token).
    void storeToken() const;

    [[noreturn]] void fail(const char* what) const;

private:
    const char* m_name;
    QString m_binary;
    TestSupport::XServer m_x;
    FakeGraph m_fake;
    QProcessEnvironment m_environment;
};

// Runs the event loop for `milliseconds`.
void wait(int milliseconds);
