#include "AppBench.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSize>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

AppBench::AppBench(const char* name, const QStringList& arguments)
    : m_name(name)
    , m_binary(QStringLiteral(TALLYWICK_BINARY))
    , m_fake(FakeGraph::loadScenario(QStringLiteral(FAKEGRAPH_SCENARIOS "/sample-40.json")))
{
    if (const int at = int(arguments.indexOf(QStringLiteral("--binary")));
        at > 0 && at + 1 < arguments.size())
        m_binary = arguments.at(at + 1);
    if (!qEnvironmentVariable("XDG_RUNTIME_DIR").startsWith(QStringLiteral("/tmp/")))
        fail("run me through tests/support/run-isolated.sh: I write to the XDG folders and the keyring");
    if (!m_x.start(QSize(1280, 800)))
        fail(qPrintable("Xvfb: " + m_x.errorString()));
    if (!m_fake.listen())
        fail("the fake Graph API would not listen");

    m_environment = QProcessEnvironment::systemEnvironment();
    m_environment.insert(QStringLiteral("DISPLAY"), m_x.display());
    m_environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    m_environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    m_environment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
    m_environment.insert(QStringLiteral("TALLYWICK_INSTAGRAM_GRAPH_URL"), m_fake.instagramURL());
    m_environment.insert(QStringLiteral("TALLYWICK_FACEBOOK_GRAPH_URL"), m_fake.facebookURL());
}

std::unique_ptr<QProcess> AppBench::process(const QStringList& arguments) const
{
    auto started = std::make_unique<QProcess>();
    started->setProcessEnvironment(m_environment);
    started->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    started->setStandardOutputFile(QProcess::nullDevice());
    started->setProgram(m_binary);
    started->setArguments(arguments);
    return started;
}

bool AppBench::finish(QProcess& started) const
{
    QDeadlineTimer deadline(30000);
    while (started.state() != QProcess::NotRunning && !deadline.hasExpired())
        wait(20);
    return started.state() == QProcess::NotRunning && started.exitCode() == 0;
}

void AppBench::storeToken() const
{
    const std::unique_ptr<QProcess> withToken = process({QStringLiteral("--with-token")});
    withToken->start();
    withToken->write("IGAAbench-token");
    withToken->closeWriteChannel();
    if (!finish(*withToken))
        fail("--with-token failed");
}

void AppBench::fail(const char* what) const
{
    std::fprintf(stderr, "%s: %s\n", m_name, what);
    std::exit(1);
}

void wait(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}
