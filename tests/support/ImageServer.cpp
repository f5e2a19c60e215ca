#include "support/ImageServer.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>

namespace TestSupport {

ImageServer::ImageServer()
{
    m_server.setMissingHandler([this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        const QString path = request.url().path();
        ++m_counts[path];
        m_lastHost = request.value(QByteArrayLiteral("Host"));
        if (m_holdUntil <= 0) {
            answer(path, responder);
            return;
        }
        m_held.emplace_back(path, std::make_unique<QHttpServerResponder>(std::move(responder)));
        if (int(m_held.size()) < m_holdUntil)
            return;
        for (auto& [heldPath, heldResponder] : m_held)
            answer(heldPath, *heldResponder);
        m_held.clear();
        m_holdUntil = 0;
    });
    m_port = m_server.listen(QHostAddress::LocalHost, 0);
    if (m_port == 0)
        qFatal("ImageServer could not listen on 127.0.0.1");
}

void ImageServer::serve(const QString& path, QByteArray body, int status, QByteArray contentType)
{
    m_replies.insert(path, Reply{std::move(body), status, std::move(contentType)});
}

void ImageServer::redirect(const QString& path, const QByteArray& location, int status)
{
    m_replies.insert(path, Reply{QByteArray(), status, QByteArrayLiteral("text/plain"), location});
}

QUrl ImageServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
}

int ImageServer::requestCount() const
{
    int total = 0;
    for (const int count : m_counts)
        total += count;
    return total;
}

int ImageServer::requestCount(const QString& path) const
{
    return m_counts.value(path);
}

void ImageServer::answer(const QString& path, QHttpServerResponder& responder) const
{
    const auto reply = m_replies.constFind(path);
    if (reply == m_replies.cend()) {
        responder.write(QHttpServerResponder::StatusCode::NotFound);
        return;
    }
    if (!reply->location.isEmpty()) {
        responder.write(reply->body,
                        {{QByteArrayLiteral("Content-Type"), reply->contentType},
                         {QByteArrayLiteral("Location"), reply->location}},
                        QHttpServerResponder::StatusCode(reply->status));
        return;
    }
    responder.write(reply->body, reply->contentType, QHttpServerResponder::StatusCode(reply->status));
}

} // namespace TestSupport
