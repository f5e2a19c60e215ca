#include "graph/APIError.h"
#include "graph/GraphJson.h"
#include "graph/GraphRequests.h"
#include "graph/Http.h"
#include "graph/InstagramAPI.h"

#include <QJsonDocument>
#include <QUrl>

namespace InstagramAPI {

namespace {

// A /me answer is a few hundred bytes; an error page a few KiB.
constexpr qint64 kMaxCheckBytes = 64 * 1024;

} // namespace

std::optional<QString> tokenRefusalIn(int status, const QByteArray& body, const Parameters& parameters)
{
    const QJsonObject error = QJsonDocument::fromJson(body).object().value(QLatin1String("error")).toObject();
    // 190: invalid, expired or revoked; 102: an ended session; 2500: no user token at all. Other
    // errors (rate limits, a host that does not know /me, outages) say nothing about the token.
    const std::optional<qint64> code = GraphJson::wholeNumber(error.value(QLatin1String("code")));
    if (!code || (*code != 190 && *code != 102 && *code != 2500))
        return std::nullopt;
    try {
        readAnswer(status, body, parameters);
    } catch (const APIError& refusal) {
        return refusal.message; // with the token hidden wherever the answer echoes it
    }
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> tokenRefusal(QString token)
{
    // Instagram API tokens start with "IG"; the Facebook API issues the others.
    const QString root = token.startsWith(QLatin1String("IG")) ? instagramRoot() : facebookRoot();
    const Parameters parameters{{QStringLiteral("access_token"), token},
                                {QStringLiteral("fields"), QStringLiteral("id")}};
    QUrl url(root + QStringLiteral("/me"), QUrl::StrictMode);
    url.setQuery(QStringLiteral("fields=id&access_token=") +
                     QString::fromLatin1(QUrl::toPercentEncoding(token)),
                 QUrl::StrictMode);
    Http::Response response;
    try {
        response = co_await Http::get(url, kMaxCheckBytes);
    } catch (const TransportError&) {
        co_return std::nullopt; // offline is no verdict on the token: the next refresh tells
    }
    co_return tokenRefusalIn(response.status, response.body, parameters);
}

} // namespace InstagramAPI
