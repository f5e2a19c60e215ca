#include "support/TlsFront.h"

#include <QSslCertificate>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace TestSupport {

TlsFront::TlsFront(quint16 backend, const QStringList& certificateNames, const QStringList& options)
    : m_before(QSslConfiguration::defaultConfiguration())
{
    QStringList certificates;
    for (qsizetype i = 0; i < certificateNames.size(); ++i) {
        const QString stem = m_folder.filePath(QString::number(i));
        if (!makeCertificate(certificateNames.at(i), stem))
            return;
        certificates << stem + QStringLiteral(".key") << stem + QStringLiteral(".pem");
    }
    if (certificates.isEmpty())
        return;
    QTcpServer probe; // a free port
    probe.listen(QHostAddress::LocalHost);
    m_port = probe.serverPort();
    probe.close();
    QStringList arguments{QStringLiteral("--conf=/dev/null"),
                          QStringLiteral("--frontend=127.0.0.1,%1").arg(m_port),
                          QStringLiteral("--backend=127.0.0.1,%1").arg(backend),
                          QStringLiteral("--workers=1"),
                          QStringLiteral("--no-ocsp"),
                          QStringLiteral("--log-level=WARN"),
                          QStringLiteral("--accesslog-file=/dev/null"),
                          QStringLiteral("--errorlog-file=") +
                              m_folder.filePath(QStringLiteral("nghttpx.log")),
                          QStringLiteral("--no-via")};
    arguments << options;
    for (qsizetype i = 2; i < certificates.size(); i += 2)
        arguments << QStringLiteral("--subcert=%1:%2").arg(certificates.at(i), certificates.at(i + 1));
    arguments << certificates.at(0) << certificates.at(1);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("nghttpx"), arguments);
    if (!m_process.waitForStarted(10'000))
        return;
    for (int i = 0; i < 100 && !m_started; ++i) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        m_started = socket.waitForConnected(100);
        if (!m_started)
            QThread::msleep(50);
    }
    QSslConfiguration trusting = m_before;
    for (qsizetype i = 1; i < certificates.size(); i += 2)
        trusting.addCaCertificates(QSslCertificate::fromPath(certificates.at(i)));
    QSslConfiguration::setDefaultConfiguration(trusting);
}

TlsFront::~TlsFront()
{
    QSslConfiguration::setDefaultConfiguration(m_before);
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5'000))
        m_process.kill();
    m_process.waitForFinished(5'000);
}

bool TlsFront::makeCertificate(const QString& name, const QString& stem)
{
    const bool address = name.startsWith(QLatin1String("IP:"));
    const QString common = address ? name.mid(3) : name;
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                   QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=") + common, QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=") + (address ? name : QStringLiteral("DNS:") + name),
                   QStringLiteral("-keyout"), stem + QStringLiteral(".key"), QStringLiteral("-out"),
                   stem + QStringLiteral(".pem")});
    return openssl.waitForFinished(30'000) && openssl.exitStatus() == QProcess::NormalExit &&
           openssl.exitCode() == 0;
}

} // namespace TestSupport
