#include "support/XServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

namespace TestSupport {

XServer::~XServer()
{
    if (m_xvfb.state() == QProcess::NotRunning)
        return;
    m_xvfb.terminate();
    if (!m_xvfb.waitForFinished(5000)) {
        m_xvfb.kill();
        m_xvfb.waitForFinished(5000);
    }
}

bool XServer::start(QSize screen)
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
        m_xvfb.start(xvfb, {m_display, QStringLiteral("-screen"), QStringLiteral("0"),
                            QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                            QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
        if (!m_xvfb.waitForStarted(5000)) {
            m_error = m_xvfb.errorString();
            return false;
        }
        // Up once its socket is there; gone at once when someone took the number meanwhile.
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && m_xvfb.state() == QProcess::Running && !QFile::exists(socket))
            QTest::qWait(50);
        if (m_xvfb.state() == QProcess::Running && QFile::exists(socket))
            return true;
        m_error = QString::fromLocal8Bit(m_xvfb.readAll()).trimmed();
        m_xvfb.kill();
        m_xvfb.waitForFinished(5000);
        if (!m_error.contains(QLatin1String("already active")))
            return false;
    }
    m_error = QStringLiteral("no free display number");
    return false;
}

} // namespace TestSupport
