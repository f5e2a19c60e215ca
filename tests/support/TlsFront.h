#pragma once

#include <QProcess>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace TestSupport {

// nghttpx (Debian's nghttp2-proxy) on 127.0.0.1 in front of a plain local server: TLS with throwaway
// self-signed certificates, HTTP/2 to a client that offers it (ALPN h2), HTTP/1.1 to the server.
// The first name's certificate is the default; each further one is chosen by TLS's server name.
// Only this process trusts the certificates, and only while the front lives.
class TlsFront {
public:
    // A name is a DNS name or, with "IP:" before it, an address.
    TlsFront(quint16 backend, const QStringList& certificateNames, const QStringList& options = {});
    ~TlsFront();
    TlsFront(const TlsFront&) = delete;
    TlsFront& operator=(const TlsFront&) = delete;

    bool started() const { return m_started; }
    quint16 port() const { return m_port; }
    // The default certificate, for a process of its own to trust.
    QString certificateFile() const { return m_folder.filePath(QStringLiteral("0.pem")); }

private:
    bool makeCertificate(const QString& name, const QString& stem);

    QTemporaryDir m_folder;
    QProcess m_process;
    quint16 m_port = 0;
    bool m_started = false;
    QSslConfiguration m_before;
};

} // namespace TestSupport
