#include "graph/InstagramAPI.h"

#include "base/DiagnosticLog.h"
#include "graph/APIError.h"
#include "graph/GraphJson.h"
#include "graph/GraphRequests.h"
#include "graph/Http.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QJsonDocument>
#include <QUrl>

namespace InstagramAPI {

namespace {

constexpr qint64 kMaxBodyBytes = 16 * 1024 * 1024;

QString hostSetting(const char* variable, const QString& fallback)
{
    QString host = qEnvironmentVariable(variable);
    if (host.isEmpty())
        host = fallback;
    if (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host;
}

// The query text, every name and value percent-encoded as a query component ("+", "&", "=" too).
QString queryText(const Parameters& parameters)
{
    QStringList items;
    for (auto it = parameters.begin(); it != parameters.end(); ++it)
        items.append(QString::fromLatin1(QUrl::toPercentEncoding(it.key()) + '=' +
                                         QUrl::toPercentEncoding(it.value())));
    return items.join(QLatin1Char('&'));
}

// Besides the redaction of secret parameters in URLs, the secret values themselves are hidden
// wherever an answer or an error might echo them. Short values are left: they cannot be real
// tokens, and hiding them would garble ordinary words.
QString hideSecrets(QString text, const Parameters& parameters)
{
    text = Http::redactSecrets(text);
    for (const char* name : {"access_token", "input_token"}) {
        const QString secret = parameters.value(QLatin1String(name));
        if (secret.size() < 8)
            continue;
        text.replace(secret, QStringLiteral("[redacted]"));
        // Echoed inside a URL, a token with "+", "/" or "=" appears percent-encoded, in either case.
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(secret));
        if (encoded != secret) {
            text.replace(encoded, QStringLiteral("[redacted]"), Qt::CaseInsensitive);
            text.replace(QString::fromLatin1(QUrl::toPercentEncoding(secret, "/")),
                         QStringLiteral("[redacted]"), Qt::CaseInsensitive);
        }
    }
    return text;
}

// Graph API error codes: 190 and 102 speak of the token or session, the others of call limits
// (app, user, page, hourly, and the business use case limits from 80001 on).
APIError::Kind kindOf(int status, const QJsonObject& error, const QString& message)
{
    const std::optional<qint64> code = GraphJson::wholeNumber(error.value(QLatin1String("code")));
    const std::optional<qint64> subcode = GraphJson::wholeNumber(error.value(QLatin1String("error_subcode")));
    const bool limitCode = code && (*code == 4 || *code == 17 || *code == 32 || *code == 613 ||
                                    (*code >= 80001 && *code <= 80014));
    if (status == 429 || limitCode)
        return APIError::Kind::rateLimited;
    if (code && (*code == 190 || *code == 102)) {
        const bool expired =
            subcode == 463 || message.contains(QLatin1String("expired"), Qt::CaseInsensitive);
        return expired ? APIError::Kind::tokenExpired : APIError::Kind::tokenRefused;
    }
    return APIError::Kind::other;
}

QString render(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

QString instagramHost()
{
    return hostSetting("TALLYWICK_INSTAGRAM_GRAPH_URL", QStringLiteral("https://graph.instagram.com"));
}

QString facebookHost()
{
    return hostSetting("TALLYWICK_FACEBOOK_GRAPH_URL", QStringLiteral("https://graph.facebook.com"));
}

bool graphIsLocal()
{
    for (const QString& setting : {instagramHost(), facebookHost()}) {
        const QString host = QUrl(setting).host();
        if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
            QHostAddress(host).isLoopback())
            return true;
    }
    return false;
}

QString instagramRoot()
{
    return instagramHost() + QStringLiteral("/v24.0");
}

QString facebookRoot()
{
    return facebookHost() + QStringLiteral("/v24.0");
}

QString endpoint(const QString& root, const QStringList& ids)
{
    QString address = root;
    for (const QString& id : ids) {
        // QUrl decodes "%2E" back to "." and the request would then drop or climb a segment.
        if (id.isEmpty() || id == QLatin1String(".") || id == QLatin1String(".."))
            return {};
        address += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(id));
    }
    return address;
}

QCoro::Task<QJsonObject> get(QString address, Parameters parameters)
{
    QUrl url(address, QUrl::StrictMode);
    if (url.isValid())
        url.setQuery(queryText(parameters), QUrl::StrictMode);

    Http::Response response;
    try {
        response = co_await Http::get(url, kMaxBodyBytes);
    } catch (const TransportError& error) {
        throw TransportError(hideSecrets(error.description, parameters), error.noAnswer);
    }

    co_return readAnswer(response.status, response.body, parameters);
}

QJsonObject readAnswer(int status, const QByteArray& body, const Parameters& parameters)
{
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    if (const QJsonValue error = object.value(QLatin1String("error")); error.isObject()) {
        const auto message = GraphJson::text(error.toObject(), QStringLiteral("message"));
        const QString text = hideSecrets(
            message.value_or(QCoreApplication::translate("InstagramAPI", "Instagram returned an error")),
            parameters);
        throw APIError(text, kindOf(status, error.toObject(), text));
    }
    if (status >= 400)
        throw APIError(QCoreApplication::translate("InstagramAPI", "Instagram returned HTTP %1").arg(status),
                       kindOf(status, {}, {}));
    return object;
}

QCoro::Task<std::optional<QJsonObject>> attempt(QString label, QString address, Parameters parameters,
                                                ProbeOutcomes* outcomes)
{
    ProbeOutcomes ignored;
    ProbeOutcomes& counted = outcomes ? *outcomes : ignored;
    try {
        const QJsonObject object = co_await get(address, parameters);
        ++counted.answered;
        QJsonObject shown = object;
        shown.remove(QLatin1String("paging"));
        DiagnosticLog::write(QStringLiteral("OK   ") + label + QStringLiteral(": ") +
                             hideSecrets(render(shown), parameters));
        co_return object;
    } catch (const APIError& error) {
        ++counted.answered;
        if (error.kind == APIError::Kind::tokenRefused || error.kind == APIError::Kind::tokenExpired)
            ++counted.tokenRefusals;
        counted.tokenExpired |= error.kind == APIError::Kind::tokenExpired;
        counted.rateLimited |= error.kind == APIError::Kind::rateLimited;
        DiagnosticLog::write(QStringLiteral("FAIL ") + label + QStringLiteral(": ") + error.message);
    } catch (const TransportError& error) {
        if (error.noAnswer) {
            ++counted.unanswered;
            counted.lastUnanswered = error.description;
        }
        DiagnosticLog::write(QStringLiteral("FAIL ") + label + QStringLiteral(": ") + error.description);
    } catch (const std::exception& error) {
        DiagnosticLog::write(QStringLiteral("FAIL ") + label + QStringLiteral(": ") +
                             QString::fromUtf8(error.what()));
    }
    co_return std::nullopt;
}

QCoro::Task<QString> refreshToken(QString token)
{
    const Parameters parameters{{QStringLiteral("grant_type"), QStringLiteral("ig_refresh_token")},
                                {QStringLiteral("access_token"), token}};
    co_return renewedTokenIn(
        co_await get(instagramHost() + QStringLiteral("/refresh_access_token"), parameters));
}

QString renewedTokenIn(const QJsonObject& answer)
{
    // A blank token stored in place of the old one would sign the user out without a word.
    if (auto fresh = GraphJson::text(answer, QStringLiteral("access_token"));
        fresh && !fresh->trimmed().isEmpty())
        return *fresh;
    throw APIError(QStringLiteral("No token returned"));
}

} // namespace InstagramAPI
