#include "support/XServer.h"

#include "support/Processes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

namespace TestSupport {

XServer::~XServer()
{
    stop();
}

void XServer::stop()
{
    stopProcess(&m_xvfb);
}

bool XServer::start(QSize screen, const QStringList& options)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        m_error = QStringLiteral("Xvfb is not installed (scripts/install-deps.sh installs it)");
        return false;
    }
    for (int number = 91; number < 140; ++number) {
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
        if (QFile::exists(socket) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            continue;
        m_display = QStringLiteral(":%1").arg(number);
        m_xvfb.setProcessChannelMode(QProcess::MergedChannels);
        m_xvfb.start(xvfb, QStringList{m_display, QStringLiteral("-screen"), QStringLiteral("0"),
                                       QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                                       QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                       QStringLiteral("-noreset")} +
                               options);
        if (!m_xvfb.waitForStarted(5000)) {
            m_error = m_xvfb.errorString();
            return false;
        }
        // Up once its socket is there; gone at once when someone holds the number.
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && m_xvfb.state() == QProcess::Running && !QFile::exists(socket))
            QTest::qWait(50);
        if (m_xvfb.state() == QProcess::Running && QFile::exists(socket))
            return true;
        m_error = QString::fromLocal8Bit(m_xvfb.readAll()).trimmed();
        m_xvfb.kill();
        m_xvfb.waitForFinished(5000);
        // Another server may have taken the number between the check and the bind (before its
        // lock file, or before its socket), or holds a display this mount namespace cannot see.
        const bool taken = m_error.contains(QLatin1String("already active")) ||
                           m_error.contains(QLatin1String("server already running")) ||
                           m_error.contains(QLatin1String("SocketCreateListener")) ||
                           m_error.contains(QLatin1String("Cannot establish any listening sockets"));
        if (!taken)
            return false;
    }
    if (m_error.isEmpty())
        m_error = QStringLiteral("no free display number");
    return false;
}

int rerunOnOwnDisplay(int argc, char** argv, const char* displayVariable, const char* unavailableVariable,
                      const std::function<void(QProcessEnvironment&, bool started)>& prepare)
{
    QCoreApplication application(argc, argv);
    XServer x;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    const bool started = x.start(QSize(800, 600));
    if (started) {
        environment.insert(QLatin1String(displayVariable), x.display());
        environment.insert(QStringLiteral("DISPLAY"), x.display());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    } else {
        environment.insert(QLatin1String(displayVariable), QString());
        environment.insert(QLatin1String(unavailableVariable), "Xvfb cannot start here: " + x.errorString());
    }
    if (prepare)
        prepare(environment, started);
    QProcess suite;
    suite.setProcessEnvironment(environment);
    suite.setProcessChannelMode(QProcess::ForwardedChannels);
    suite.start(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
    if (!suite.waitForStarted(10000) || !suite.waitForFinished(-1))
        return 1;
    return suite.exitStatus() == QProcess::NormalExit ? suite.exitCode() : 1;
}

} // namespace TestSupport
