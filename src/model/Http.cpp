#include "model/Http.h"

#include "model/APIError.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

#include <QCoro/QCoroNetworkReply>

#include <memory>

namespace Http {

namespace {

constexpr qint64 kReadChunk = 256 * 1024;

// Only deleteLater: the reply may be inside its own abort() right now, and cutting all of its
// connections there would also cut Qt's own to the network thread, which then never frees the
// connection (or stops reading an endless body).
struct LaterDeleter {
    void operator()(QObject* object) const { object->deleteLater(); }
};

} // namespace

QNetworkAccessManager& network()
{
    // Deliberately never destroyed: replies may outlive static destruction order.
    static QNetworkAccessManager* manager = [] {
        auto* nam = new QNetworkAccessManager;
        nam->setTransferTimeout(60'000);
        nam->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        return nam;
    }();
    return *manager;
}

QString redactSecrets(QString text)
{
    static const QRegularExpression secrets(
        QStringLiteral("((?:access_token|input_token)(?:=|%3D))[^&\\s#\"']*"),
        QRegularExpression::CaseInsensitiveOption);
    // The same as JSON members, as a page's own token in an answer of /me/accounts.
    static const QRegularExpression members(
        QStringLiteral("(\"(?:access_token|input_token)\"\\s*:\\s*\")(?:[^\"\\\\]|\\\\.)*\""),
        QRegularExpression::CaseInsensitiveOption);
    text.replace(secrets, QStringLiteral("\\1[redacted]"));
    return text.replace(members, QStringLiteral("\\1[redacted]\""));
}

QCoro::Task<Response> get(QUrl url, qint64 maxBytes)
{
    // Addresses come from the network (thumbnail URLs): never let one read a local file.
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        throw TransportError(QStringLiteral("Invalid request address"));

    // The reply finishes inside its own signals (time-out, abort), and this coroutine resumes right
    // there: deleting it at once would pull it from under the emitting code.
    auto reply = std::unique_ptr<QNetworkReply, LaterDeleter>(network().get(QNetworkRequest(url)));
    // The body is taken as it arrives, through a small buffer: the network thread then never runs
    // far ahead, and an endless body is cut off at the cap instead of filling memory.
    reply->setReadBufferSize(kReadChunk);
    // Our handlers refer to this frame's locals: their context goes with the frame, before the reply.
    const QObject context;
    QByteArray body;
    bool tooLarge = false;
    const auto refuse = [&tooLarge, &body, r = reply.get()] {
        tooLarge = true;
        body.clear();
        QMetaObject::invokeMethod(r, &QNetworkReply::abort, Qt::QueuedConnection);
    };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &context, [&, r = reply.get()] {
        const QVariant length = r->header(QNetworkRequest::ContentLengthHeader);
        if (!tooLarge && length.isValid() && length.toLongLong() > maxBytes)
            refuse();
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &context, [&, r = reply.get()] {
        const QByteArray chunk = r->readAll();
        if (tooLarge)
            return;
        body += chunk;
        if (body.size() > maxBytes)
            refuse();
    });

    co_await reply.get();

    if (tooLarge)
        throw TransportError(QStringLiteral("The response was larger than %1 bytes").arg(maxBytes));
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Headers may have come before the transfer broke off (time-out, closed connection, refused
    // redirect): a cut-off body is no answer. Errors Qt derives from an HTTP status of 400 or
    // more are left to the caller, who reads the status and the body.
    const QNetworkReply::NetworkError error = reply->error();
    const bool brokenOff = error != QNetworkReply::NoError &&
                           (error <= QNetworkReply::UnknownNetworkError || status.toInt() < 400);
    if (!status.isValid() || brokenOff) {
        const QString reason = reply->error() == QNetworkReply::OperationCanceledError
                                   ? QStringLiteral("The request timed out")
                                   : reply->errorString();
        throw TransportError(redactSecrets(reason));
    }
    body += reply->readAll();
    if (body.size() > maxBytes)
        throw TransportError(QStringLiteral("The response was larger than %1 bytes").arg(maxBytes));
    co_return Response{status.toInt(), std::move(body)};
}

} // namespace Http
