#include "FakeGraph.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QHostAddress>
#include <QHttpServer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <utility>

namespace {

const QStringList kPrefixes{QStringLiteral("instagram"), QStringLiteral("facebook"), QStringLiteral("images"),
                            QStringLiteral("oauth")};

// Instagram Login's parts of a scenario, with their defaults.
QString oauthText(const QJsonObject& scenario, const char* key, const char* fallback)
{
    return scenario.value(QLatin1String("oauth"))
        .toObject()
        .value(QLatin1String(key))
        .toString(QLatin1String(fallback));
}

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonObject graphError(const QString& message, const QString& type, int code)
{
    return {{QStringLiteral("error"), QJsonObject{{QStringLiteral("message"), message},
                                                  {QStringLiteral("type"), type},
                                                  {QStringLiteral("code"), code}}}};
}

// Instagram Login's error answers, unlike the Graph API's.
QByteArray oauthError(const QString& message)
{
    return json({{QStringLiteral("error_type"), QStringLiteral("OAuthException")},
                 {QStringLiteral("code"), 400},
                 {QStringLiteral("error_message"), message}});
}

QByteArray reasonPhrase(int status)
{
    const char* key = QMetaEnum::fromType<QHttpServerResponder::StatusCode>().valueToKey(status);
    return key ? QByteArray(key) : QByteArrayLiteral("Status");
}

// Written by hand: the responder of Qt 6.4 only knows registered status codes, and tests need
// others (399).
void send(const QPointer<QTcpSocket>& socket, int status, const QByteArray& contentType,
          const QByteArray& body, const QByteArray& location = {})
{
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return;
    socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) +
                  "\r\nContent-Type: " + contentType +
                  (location.isEmpty() ? QByteArray() : "\r\nLocation: " + location) +
                  "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
}

// The whole answer, but in eight pieces 40 ms apart.
void sendTrickle(const QPointer<QTcpSocket>& socket, int status, const QByteArray& contentType,
                 const QByteArray& body)
{
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return;
    socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) +
                  "\r\nContent-Type: " + contentType +
                  "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n");
    auto* timer = new QTimer(socket);
    timer->setInterval(40);
    const qsizetype piece = std::max<qsizetype>(1, (body.size() + 7) / 8);
    auto offset = std::make_shared<qsizetype>(0);
    QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, body, piece, offset] {
        if (!socket || socket->state() != QAbstractSocket::ConnectedState || *offset >= body.size()) {
            timer->deleteLater();
            return;
        }
        socket->write(body.mid(*offset, piece));
        *offset += piece;
    });
    timer->start();
}

// The answer broken off: no length, so only the closed connection ends the body.
void sendCut(const QPointer<QTcpSocket>& socket, int status, const QByteArray& contentType,
             const QByteArray& body, qint64 keep)
{
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return;
    socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) +
                  "\r\nContent-Type: " + contentType + "\r\nConnection: close\r\n\r\n" + body.left(keep));
    socket->disconnectFromHost();
}

// Chunks as fast as the client takes them, until it hangs up; bounded all the same, at 4 GiB.
void sendEndless(const QPointer<QTcpSocket>& socket, int status, const QByteArray& contentType,
                 std::shared_ptr<qint64> sent, std::shared_ptr<int> open)
{
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return;
    ++*open;
    const auto counted = std::make_shared<bool>(true);
    const auto closed = [open, counted] {
        if (std::exchange(*counted, false))
            --*open;
    };
    QObject::connect(socket, &QAbstractSocket::disconnected, socket, closed);
    QObject::connect(socket, &QObject::destroyed, closed);
    socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) +
                  "\r\nContent-Type: " + contentType + "\r\nTransfer-Encoding: chunked\r\n\r\n");
    static const QByteArray chunk =
        QByteArray::number(64 * 1024, 16) + "\r\n" + QByteArray(64 * 1024, '[') + "\r\n";
    const qint64 start = *sent;
    const auto more = [socket, sent, start] {
        while (socket && socket->state() == QAbstractSocket::ConnectedState &&
               socket->bytesToWrite() < 1024 * 1024 && *sent - start < (qint64(4) << 30)) {
            socket->write(chunk);
            *sent += chunk.size();
        }
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
    more();
}

} // namespace

FakeGraph::FakeGraph(QJsonObject scenario, QObject* parent)
    : QObject(parent)
    , m_server(std::make_unique<QHttpServer>())
    , m_scenario(std::move(scenario))
{
    m_server->setMissingHandler([this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        handle(request, std::move(responder));
    });
}

FakeGraph::~FakeGraph() = default;

QJsonObject FakeGraph::loadScenario(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return {};
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
    if (!document.isObject() && error)
        *error = parse.error == QJsonParseError::NoError ? QStringLiteral("the top level is not an object")
                                                         : parse.errorString();
    return document.object();
}

bool FakeGraph::listen(quint16 port)
{
    // A rush of clients waits in the kernel's queue rather than losing its connections for a
    // second: Qt's default backlog is 50.
    auto* tcp = new QTcpServer(m_server.get());
    tcp->setListenBacklogSize(4096);
    if (!tcp->listen(QHostAddress::LocalHost, port)) {
        delete tcp;
        return false;
    }
    m_server->bind(tcp);
    m_port = tcp->serverPort();
    return m_port != 0;
}

QString FakeGraph::url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QString FakeGraph::instagramURL() const
{
    return url() + QStringLiteral("/instagram");
}

QString FakeGraph::facebookURL() const
{
    return url() + QStringLiteral("/facebook");
}

QString FakeGraph::authorizeURL() const
{
    return url() + QStringLiteral("/oauth/authorize");
}

QString FakeGraph::tokenURL() const
{
    return url() + QStringLiteral("/oauth/access_token");
}

void FakeGraph::exportEnvironment() const
{
    qputenv("TALLYWICK_INSTAGRAM_GRAPH_URL", instagramURL().toUtf8());
    qputenv("TALLYWICK_FACEBOOK_GRAPH_URL", facebookURL().toUtf8());
}

void FakeGraph::setScenario(QJsonObject scenario)
{
    // Pictures are made once per look: a scenario that changes only numbers keeps them.
    if (scenario.value(QLatin1String("images")) != m_scenario.value(QLatin1String("images")))
        m_images.clear();
    m_scenario = std::move(scenario);
}

void FakeGraph::hold(Pick pick)
{
    m_gate = std::move(pick);
}

void FakeGraph::holdPath(const QString& path)
{
    hold([path](const Request& request) { return request.fullPath() == path; });
}

void FakeGraph::release()
{
    m_gate.reset();
    // Taken out first: an answer sent here may lead to a request that closes the gate again.
    const std::vector<std::function<void()>> held = std::exchange(m_held, {});
    for (const std::function<void()>& send : held)
        send();
}

void FakeGraph::setFaults(quint32 seed, double rate, int clientTimeout)
{
    m_faults = std::make_unique<Faults>(seed, rate);
    m_faults->setClientTimeout(clientTimeout);
}

QMap<QString, int> FakeGraph::faultCounts() const
{
    return m_faults ? m_faults->counts() : QMap<QString, int>();
}

QList<FakeGraph::Request> FakeGraph::requestsEndingWith(const QString& suffix) const
{
    QList<Request> matching;
    for (const Request& request : m_requests) {
        if (request.path.endsWith(suffix))
            matching.append(request);
    }
    return matching;
}

qsizetype FakeGraph::requestCount(const QString& host) const
{
    return std::count_if(m_requests.cbegin(), m_requests.cend(),
                         [&host](const Request& r) { return r.host == host; });
}

void FakeGraph::handle(const QHttpServerRequest& request, QHttpServerResponder&& responder)
{
    Request recorded{QString(), request.url().path(QUrl::FullyEncoded), request.query(),
                     request.method() == QHttpServerRequest::Method::Post
                         ? QUrlQuery(QString::fromLatin1(request.body()))
                         : QUrlQuery()};
    for (const QString& host : kPrefixes) {
        if (recorded.path.startsWith(QLatin1Char('/') + host + QLatin1Char('/'))) {
            recorded.host = host;
            recorded.path = recorded.path.mid(host.size() + 1);
        }
    }
    m_requests.append(recorded);
    const QString path = recorded.fullPath();
    Q_EMIT requested(path);

    Answer answer = this->answer(recorded);
    answer.body.replace("{server}", url().toUtf8());
    if (m_faults && !answer.hang && !recorded.host.isEmpty()) {
        if (auto fault = m_faults->inject(recorded.host == QLatin1String("images"), answer.body,
                                          recorded.value(QStringLiteral("access_token")))) {
            m_faulted.append({path, fault->kind});
            answer = Answer{fault->status,
                            fault->body,
                            fault->contentType,
                            fault->delay > 0 ? fault->delay : answer.delay,
                            false,
                            fault->cutAfter,
                            fault->endless,
                            fault->trickle,
                            fault->location};
        }
    }
    if (answer.delay < 0)
        answer.delay = delayFor(recorded);
    auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
    if (answer.hang) {
        m_hanging.push_back(std::make_unique<QHttpServerResponder>(std::move(*held)));
        return;
    }
    const QPointer<QTcpSocket> socket = held->socket();
    const auto reply = [this, held, socket, answer, path] {
        m_answered.append(path);
        if (answer.endless)
            sendEndless(socket, answer.status, answer.contentType, m_endlessBytes, m_endlessOpen);
        else if (answer.cutAfter >= 0)
            sendCut(socket, answer.status, answer.contentType, answer.body, answer.cutAfter);
        else if (answer.trickle)
            sendTrickle(socket, answer.status, answer.contentType, answer.body);
        else
            send(socket, answer.status, answer.contentType, answer.body, answer.location);
    };
    // The socket may be gone when the timer fires (the client gave up); send() then does nothing.
    const auto sendAfterDelay = [this, reply, delay = answer.delay] {
        if (delay == 0)
            reply();
        else
            QTimer::singleShot(delay, this, reply);
    };
    if (m_gate && (!*m_gate || (*m_gate)(recorded))) {
        m_held.push_back(sendAfterDelay);
        Q_EMIT this->held(path);
        return;
    }
    sendAfterDelay();
}

int FakeGraph::delayFor(const Request& request) const
{
    const QJsonValue perPath = m_scenario.value(QLatin1String("delays"))
                                   .toObject()
                                   .value(QLatin1Char('/') + request.host + request.path);
    if (perPath.isDouble())
        return perPath.toInt();
    return m_delay >= 0 ? m_delay : m_scenario.value(QLatin1String("delayMs")).toInt();
}

FakeGraph::Answer FakeGraph::answer(const Request& request)
{
    static const QRegularExpression picture(QStringLiteral("^/([^/]+)\\.jpg$"));
    if (request.host == QLatin1String("images"))
        return image(picture.match(request.path).captured(1));
    if (request.host.isEmpty())
        return {404, "not found", "text/plain"};
    if (request.host == QLatin1String("oauth"))
        return oauthAnswer(request);
    if (request.host == QLatin1String("instagram") && request.path == QLatin1String("/access_token") &&
        request.value(QStringLiteral("grant_type")) == QLatin1String("ig_exchange_token"))
        return longLivedAnswer(request);
    return graphAnswer(request);
}

FakeGraph::Answer FakeGraph::graphAnswer(const Request& request) const
{
    const QJsonValue tokens = m_scenario.value(QLatin1String("tokens"));
    if (tokens.isArray() && !tokens.toArray().contains(request.value(QStringLiteral("access_token"))))
        return {400, json(graphError(QStringLiteral("Invalid OAuth access token - Cannot parse access token"),
                                     QStringLiteral("OAuthException"), 190))};

    for (const QJsonValue routeValue : m_scenario.value(QLatin1String("routes")).toArray()) {
        const QJsonObject route = routeValue.toObject();
        bool matches =
            route.value(QLatin1String("host")).toString(QStringLiteral("instagram")) == request.host &&
            route.value(QLatin1String("path")).toString() == request.path;
        const QJsonObject query = route.value(QLatin1String("query")).toObject();
        for (auto it = query.begin(); matches && it != query.end(); ++it)
            matches = request.value(it.key()) == it.value().toString();
        if (matches)
            return answerFrom(route);
    }

    const QJsonObject media = m_scenario.value(QLatin1String("media")).toObject();
    if (!media.isEmpty() &&
        media.value(QLatin1String("host")).toString(QStringLiteral("instagram")) == request.host &&
        media.value(QLatin1String("path")).toString(QStringLiteral("/v24.0/me/media")) == request.path)
        return mediaAnswer(request, media);

    static const QRegularExpression insightsPath(QStringLiteral("^/v24\\.0/([^/]+)/insights$"));
    if (const auto match = insightsPath.match(request.path); match.hasMatch()) {
        const QString id = QUrl::fromPercentEncoding(match.captured(1).toUtf8());
        const QJsonValue item = m_scenario.value(QLatin1String("insights")).toObject().value(id);
        if (item.isObject())
            return insightsAnswer(request, item.toObject());
    }

    return {400, json(graphError(
                     QStringLiteral("Unsupported get request. Please read the Graph API documentation"),
                     QStringLiteral("GraphMethodException"), 100))};
}

FakeGraph::Answer FakeGraph::mediaAnswer(const Request& request, const QJsonObject& media) const
{
    const QStringList fields = request.value(QStringLiteral("fields")).split(QLatin1Char(','));
    const bool placement = fields.contains(QLatin1String("media_product_type")) ||
                           fields.contains(QLatin1String("is_shared_to_feed"));
    const QString override =
        placement ? QStringLiteral("placementFieldsAnswer") : QStringLiteral("basicFieldsAnswer");
    if (media.value(override).isObject())
        return answerFrom(media.value(override).toObject());

    // Each item cut down to the fields asked for, one page of "limit" items.
    const QJsonArray items = media.value(QLatin1String("items")).toArray();
    bool limitGiven = false;
    const int limit = request.value(QStringLiteral("limit")).toInt(&limitGiven);
    QJsonArray page;
    for (const QJsonValue item : items) {
        if (page.size() >= (limitGiven ? limit : 25))
            break;
        QJsonObject shown;
        const QJsonObject object = item.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it.key() == QLatin1String("id") || fields.contains(it.key()))
                shown.insert(it.key(), it.value());
        }
        page.append(item.isObject() ? QJsonValue(shown) : item);
    }
    QJsonObject paging{
        {QStringLiteral("cursors"), QJsonObject{{QStringLiteral("before"), QStringLiteral("first")},
                                                {QStringLiteral("after"), QStringLiteral("last")}}}};
    if (page.size() < items.size())
        paging.insert(QStringLiteral("next"),
                      url() + QLatin1Char('/') + request.host + request.path + QStringLiteral("?after=last"));
    return {200, json({{QStringLiteral("data"), page}, {QStringLiteral("paging"), paging}})};
}

FakeGraph::Answer FakeGraph::insightsAnswer(const Request& request, const QJsonObject& item) const
{
    const QString list = request.value(QStringLiteral("metric"));
    const QJsonValue fixed = item.value(QLatin1String("answers")).toObject().value(list);
    if (fixed.isObject())
        return answerFrom(fixed.toObject());

    // Like Instagram, one metric the item doesn't have fails the whole request.
    const QJsonObject metrics = item.value(QLatin1String("metrics")).toObject();
    const QStringList names = list.split(QLatin1Char(','));
    const bool unsupported = item.value(QLatin1String("failLists")).toArray().contains(list) ||
                             std::any_of(names.begin(), names.end(),
                                         [&metrics](const QString& name) { return !metrics.contains(name); });
    if (unsupported)
        return {400, json(graphError(QStringLiteral("(#100) The value must be a valid insights metric"),
                                     QStringLiteral("OAuthException"), 100))};

    const bool total = item.value(QLatin1String("format")).toString() == QLatin1String("total_value");
    QJsonArray data;
    for (const QString& name : names) {
        const QJsonValue value = metrics.value(name);
        QJsonObject metric{{QStringLiteral("name"), name},
                           {QStringLiteral("period"), QStringLiteral("lifetime")}};
        if (total)
            metric.insert(QStringLiteral("total_value"), QJsonObject{{QStringLiteral("value"), value}});
        else
            metric.insert(QStringLiteral("values"),
                          QJsonArray{QJsonObject{{QStringLiteral("value"), value}}});
        data.append(metric);
    }
    return {200, json({{QStringLiteral("data"), data}})};
}

FakeGraph::Answer FakeGraph::answerFrom(const QJsonObject& spec) const
{
    Answer answer;
    answer.status = spec.value(QLatin1String("status")).toInt(200);
    answer.delay = spec.value(QLatin1String("delayMs")).toInt(-1);
    answer.hang = spec.value(QLatin1String("hang")).toBool();
    answer.endless = spec.value(QLatin1String("endless")).toBool();
    answer.cutAfter = spec.value(QLatin1String("cutAfter")).toInteger(-1);
    const QJsonValue body = spec.value(QLatin1String("body"));
    if (body.isObject())
        answer.body = json(body.toObject());
    else if (body.isArray())
        answer.body = QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact);
    else if (spec.contains(QLatin1String("bodyBase64")))
        answer.body = QByteArray::fromBase64(spec.value(QLatin1String("bodyBase64")).toString().toLatin1());
    else if (spec.contains(QLatin1String("bodyBytes")))
        answer.body = QByteArray(spec.value(QLatin1String("bodyBytes")).toInt(), ' ');
    else
        answer.body = spec.value(QLatin1String("text")).toString().toUtf8();
    if (spec.contains(QLatin1String("contentType")))
        answer.contentType = spec.value(QLatin1String("contentType")).toString().toUtf8();
    else if (!body.isObject() && !body.isArray())
        answer.contentType = "text/plain";
    return answer;
}

FakeGraph::Answer FakeGraph::image(const QString& name)
{
    const QJsonValue spec = m_scenario.value(QLatin1String("images")).toObject().value(name);
    if (!spec.isObject())
        return {404, "no such image", "text/plain"};
    if (!m_images.contains(name)) {
        const QJsonObject look = spec.toObject();
        QImage picture(look.value(QLatin1String("width")).toInt(640),
                       look.value(QLatin1String("height")).toInt(640), QImage::Format_RGB32);
        picture.fill(QColor(look.value(QLatin1String("color")).toString(QStringLiteral("#808080"))));
        QBuffer buffer(&m_images[name]);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "JPG", 90);
    }
    return {200, m_images.value(name), "image/jpeg"};
}

FakeGraph::Answer FakeGraph::oauthAnswer(const Request& request)
{
    const QJsonObject oauth = m_scenario.value(QLatin1String("oauth")).toObject();
    const QString clientId = oauthText(m_scenario, "clientId", "1234567890");
    if (request.path == QLatin1String("/authorize")) {
        const QString redirect = request.value(QStringLiteral("redirect_uri"));
        const QStringList scopes = request.value(QStringLiteral("scope")).split(QLatin1Char(','));
        const QString registered = oauth.value(QLatin1String("redirectUri")).toString();
        // Instagram shows its own error page, and never redirects, to a caller it doesn't know.
        if (request.value(QStringLiteral("client_id")) != clientId || !QUrl(redirect).isValid() ||
            QUrl(redirect).isRelative() || (!registered.isEmpty() && redirect != registered))
            return {400, "Invalid platform app or redirect_uri", "text/html"};
        QUrl back(redirect);
        QUrlQuery query(back);
        if (oauth.value(QLatin1String("deny")).toBool()) {
            query.addQueryItem(QStringLiteral("error"), QStringLiteral("access_denied"));
            query.addQueryItem(QStringLiteral("error_reason"), QStringLiteral("user_denied"));
            query.addQueryItem(QStringLiteral("error_description"),
                               QStringLiteral("The+user+denied+your+request."));
        } else if (request.value(QStringLiteral("response_type")) != QLatin1String("code") ||
                   !scopes.contains(QLatin1String("instagram_business_basic"))) {
            query.addQueryItem(QStringLiteral("error"), QStringLiteral("invalid_request"));
            query.addQueryItem(QStringLiteral("error_description"),
                               QStringLiteral("Invalid+scope+or+response+type"));
        } else {
            const QString code = QStringLiteral("AQcode-%1").arg(++m_issued);
            m_codes.insert(code, redirect);
            query.addQueryItem(QStringLiteral("code"), code);
        }
        if (request.query.hasQueryItem(QStringLiteral("state")))
            query.addQueryItem(QStringLiteral("state"),
                               request.query.queryItemValue(QStringLiteral("state")));
        back.setQuery(query);
        back.setFragment(QStringLiteral("_"));
        Answer answer{302, "redirecting", "text/plain"};
        answer.location = back.toString(QUrl::FullyEncoded).toUtf8();
        return answer;
    }
    if (request.path == QLatin1String("/access_token")) {
        if (oauth.value(QLatin1String("exchange")).isObject())
            return answerFrom(oauth.value(QLatin1String("exchange")).toObject());
        const auto field = [&request](const char* name) {
            return request.form.queryItemValue(QLatin1String(name), QUrl::FullyDecoded);
        };
        const QString code = field("code");
        if (field("client_id") != clientId ||
            field("client_secret") != oauthText(m_scenario, "clientSecret", "fake-app-secret"))
            return {400, oauthError(QStringLiteral("Invalid platform app"))};
        if (field("grant_type") != QLatin1String("authorization_code") || !m_codes.contains(code) ||
            m_codes.value(code) != field("redirect_uri"))
            return {400,
                    oauthError(QStringLiteral("Error validating verification code. Please make sure your "
                                              "redirect_uri is identical to the one you used in the OAuth "
                                              "dialog request"))};
        m_codes.remove(code);
        const QString token = QStringLiteral("IGshort-%1").arg(m_issued);
        m_shortTokens.append(token);
        // The account id as a bare number, larger than a double holds exactly.
        const QByteArray userId = oauthText(m_scenario, "userId", "17841400000000123").toLatin1();
        return {
            200,
            "{\"access_token\":\"" + token.toLatin1() + "\",\"user_id\":" + userId +
                ",\"permissions\":[\"instagram_business_basic\",\"instagram_business_manage_insights\"]}"};
    }
    return {404, "not found", "text/plain"};
}

FakeGraph::Answer FakeGraph::longLivedAnswer(const Request& request) const
{
    const QJsonObject oauth = m_scenario.value(QLatin1String("oauth")).toObject();
    if (oauth.value(QLatin1String("longLived")).isObject())
        return answerFrom(oauth.value(QLatin1String("longLived")).toObject());
    if (request.value(QStringLiteral("client_secret")) !=
            oauthText(m_scenario, "clientSecret", "fake-app-secret") ||
        !m_shortTokens.contains(request.value(QStringLiteral("access_token"))))
        return {400, json(graphError(QStringLiteral("Invalid OAuth access token - Cannot parse access token"),
                                     QStringLiteral("OAuthException"), 190))};
    return {200, json({{QStringLiteral("access_token"),
                        oauthText(m_scenario, "longToken", "IGAAlong-lived-token")},
                       {QStringLiteral("token_type"), QStringLiteral("bearer")},
                       {QStringLiteral("expires_in"), 5184000}})};
}
