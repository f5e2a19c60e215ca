/*
 * Writes an nginx configuration into a temporary folder, runs nginx on it as a child process and
 * reports success once a TCP connection to it is accepted. The configuration passes /login,
 * /callback and /health on to the upstream servers, trying another one after a connection error or
 * timeout, and answers other paths with 404. start() chooses the port, so url() is of use only
 * after it. When it fails, the caller gets a message through `error`, which must not be null.
 */
#include "support/Nginx.h"

#include "support/Processes.h"
#include "support/RelayFixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QThread>

Nginx::Nginx() = default;

Nginx::~Nginx()
{
    // The destructor's body runs before the members are destroyed, so nginx is told to stop while
    // its temporary folder still exists.
    stop();
}

QString Nginx::binary()
{
    // PATH comes first. The sbin folders are tried next because an ordinary user's PATH often
    // leaves them out, even with nginx installed.
    QString found = QStandardPaths::findExecutable(QStringLiteral("nginx"));
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(
            QStringLiteral("nginx"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")});
    return found;
}

QUrl Nginx::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

bool Nginx::start(const QList<quint16>& upstreams, QString* error)
{
    const QString nginx = binary();
    if (nginx.isEmpty() || !m_folder.isValid()) {
        *error = QStringLiteral("nginx is needed (scripts/install-deps.sh test)");
        return false;
    }
    m_port = TestSupport::freePort();
    const QString root = m_folder.path();
    QByteArray servers;
    // One line for each port: 8001 and 8002 give two servers, which nginx uses in turn. The list
    // must not be empty, since nginx rejects an upstream block without servers.
    for (const quint16 upstream : upstreams)
        servers += "        server 127.0.0.1:" + QByteArray::number(upstream) + ";\n";
    // In the foreground and as one process, so that ending the child ends nginx; every path it
    // writes is under the throwaway folder.
    const QByteArray config = "daemon off;\n"
                              "master_process off;\n"
                              "pid " +
                              QFile::encodeName(root) +
                              "/nginx.pid;\n"
                              "error_log " +
                              QFile::encodeName(root) +
                              "/error.log warn;\n"
                              "events { worker_connections 2048; }\n"
                              "http {\n"
                              "    access_log off;\n"
                              "    client_body_temp_path " +
                              QFile::encodeName(root) +
                              "/body;\n"
                              "    proxy_temp_path " +
                              QFile::encodeName(root) +
                              "/proxy;\n"
                              "    fastcgi_temp_path " +
                              QFile::encodeName(root) +
                              "/fastcgi;\n"
                              "    uwsgi_temp_path " +
                              QFile::encodeName(root) +
                              "/uwsgi;\n"
                              "    scgi_temp_path " +
                              QFile::encodeName(root) +
                              "/scgi;\n"
                              "    upstream tallywick_relay {\n" +
                              servers +
                              "    }\n"
                              "    server {\n"
                              "        listen 127.0.0.1:" +
                              QByteArray::number(m_port) +
                              ";\n"
                              "        location ~ ^/(login|callback|health)$ {\n"
                              "            limit_except GET { deny all; }\n"
                              "            proxy_pass http://tallywick_relay;\n"
                              "            proxy_http_version 1.1;\n"
                              "            proxy_set_header Host $host;\n"
                              "            proxy_set_header X-Forwarded-For $remote_addr;\n"
                              "            proxy_next_upstream error timeout;\n"
                              "            add_header X-Relay-Upstream $upstream_addr always;\n"
                              "        }\n"
                              "        location / { return 404; }\n"
                              "    }\n"
                              "}\n";
    QFile file(m_folder.filePath(QStringLiteral("nginx.conf")));
    // Comparing the size catches a short write too, which would leave nginx with a truncated
    // configuration.
    if (!file.open(QIODevice::WriteOnly) || file.write(config) != config.size()) {
        *error = QStringLiteral("cannot write nginx.conf");
        return false;
    }
    // Writes out what QFile still buffers; nginx opens the file by name and would otherwise read
    // an incomplete one.
    file.close();

    // Merges standard error into standard output, so that the single readAll() below picks up both
    // for the error message.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // -p sets the folder that relative paths start from. -e names the error log for the time
    // before the configuration has been read, when nginx would otherwise open its built-in default
    // path.
    m_process.start(nginx, {QStringLiteral("-p"), root + u'/', QStringLiteral("-e"),
                            root + QStringLiteral("/error.log"), QStringLiteral("-c"), file.fileName()});
    // This shows only that the binary could be executed. Whether nginx accepts the configuration
    // and listens is found out by connecting to it.
    if (!m_process.waitForStarted(10'000)) {
        *error = QStringLiteral("nginx did not start: ") + m_process.errorString();
        return false;
    }
    // Until it accepts connections, or ends.
    const QDeadlineTimer deadline(30'000);
    // Each round waits up to 1 second for a connection, then 50 ms before the next. A refused
    // connection fails at once, so the pause keeps the loop from spinning.
    while (!deadline.hasExpired()) {
        if (m_process.state() == QProcess::NotRunning)
            break;
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, m_port);
        // Proves that nginx listens, not that an upstream answers: nginx contacts those only when
        // a request comes in.
        if (probe.waitForConnected(1000))
            return true;
        QThread::msleep(50);
    }
    // Startup messages can be on the process's output or in this file, so the error text joins
    // both.
    QFile log(root + QStringLiteral("/error.log"));
    log.open(QIODevice::ReadOnly);
    *error = QStringLiteral("nginx does not answer: ") +
             QString::fromLocal8Bit(m_process.readAll() + log.readAll());
    // nginx may still be running without accepting connections; a failed start must not leave it
    // behind.
    stop();
    return false;
}

void Nginx::stop()
{
    // Also reached when nginx never started or has already ended, as the destructor calls it after
    // a failed start or an earlier stop().
    TestSupport::stopProcess(&m_process, 10'000);
}
