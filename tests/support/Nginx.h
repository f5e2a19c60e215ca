#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

// Debian's nginx as a reverse proxy on a free port of 127.0.0.1, round robin over servers on
// 127.0.0.1, as the relay's documentation deploys it. It runs as a child of this process, in the
// foreground, from its own configuration and prefix in a throwaway folder: no system service, no
// file outside that folder. Every answer names the servers it tried in X-Relay-Upstream, e.g.
// "127.0.0.1:8001" or "127.0.0.1:8001, 127.0.0.1:8002" when the first one failed.
class Nginx {
public:
    Nginx();
    ~Nginx();
    Nginx(const Nginx&) = delete;
    Nginx& operator=(const Nginx&) = delete;

    // The binary, or an empty string when nginx is not installed.
    static QString binary();

    // Starts nginx in front of `upstreams` (ports) and waits until it accepts connections. False,
    // with the reason, when it does not.
    bool start(const QList<quint16>& upstreams, QString* error);
    void stop();
    quint16 port() const { return m_port; }
    QUrl url() const;

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    quint16 m_port = 0;
};
