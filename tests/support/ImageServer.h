#pragma once

#include <QByteArray>
#include <QHash>
#include <QHttpServer>
#include <QString>
#include <QUrl>

#include <memory>
#include <utility>
#include <vector>

namespace TestSupport {

// A small HTTP server on 127.0.0.1 that answers GET requests with canned bodies by path and counts
// the requests. Unknown paths get 404.
class ImageServer {
public:
    ImageServer();

    void serve(const QString& path, QByteArray body, int status = 200,
               QByteArray contentType = QByteArrayLiteral("image/jpeg"));
    // Answers with a redirect to `location`, taken as it is (relative or absolute).
    void redirect(const QString& path, const QByteArray& location, int status = 302);
    QUrl url(const QString& path) const;
    quint16 port() const { return m_port; }
    // The Host header of the last request, as the client named the server.
    QByteArray lastHost() const { return m_lastHost; }

    int requestCount() const;
    int requestCount(const QString& path) const;

    // Holds every answer back until this many requests wait at once, then answers them all: a
    // client that waits for one answer before it asks the next question never gets one.
    void holdUntil(int waiting) { m_holdUntil = waiting; }

private:
    struct Reply {
        QByteArray body;
        int status = 200;
        QByteArray contentType;
        QByteArray location{};
    };

    void answer(const QString& path, QHttpServerResponder& responder) const;

    QHttpServer m_server;
    quint16 m_port = 0;
    QHash<QString, Reply> m_replies;
    QHash<QString, int> m_counts;
    QByteArray m_lastHost;
    int m_holdUntil = 0;
    std::vector<std::pair<QString, std::unique_ptr<QHttpServerResponder>>> m_held;
};

} // namespace TestSupport
