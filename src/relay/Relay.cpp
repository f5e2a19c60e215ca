#include "relay/Relay.h"

#include "base/Translations.h"

#include "base/Clock.h"
#include "graph/APIError.h"
#include "graph/GraphJson.h"
#include "graph/Http.h"
#include "relay/ExchangeGate.h"
#include "relay/SignedState.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>
#include <limits>

#include <sys/resource.h>

Q_LOGGING_CATEGORY(lcRelay, "tallywick.relay", QtInfoMsg)

namespace {

const QString kScopes = QStringLiteral("instagram_business_basic,instagram_business_manage_insights");
constexpr qsizetype kMaxCodeLength = 2048;
constexpr qsizetype kMaxMessageLength = 200;
// A signed state is about 90 characters; anything much longer is not one.
constexpr qsizetype kMaxStateLength = 256;
// Descriptors kept for what is not a client's connection: standard streams, the event loop, the
// listeners, the calls to Instagram (a few per host) and name look-ups.
constexpr qint64 kReservedDescriptors = 32;
constexpr int kMetricsConnections = 8;

// A failed exchange: what the person in the browser is told, and what the log gets. Neither holds
// the secret, the code or a token.
struct ExchangeFailure {
    const char* message; // the English text, translated for each browser
    QString log;
};

const char* const kTryAgain =
    QT_TRANSLATE_NOOP("Relay", "Instagram didn't accept the sign-in. Please try again.");
const char* const kTooSlow =
    QT_TRANSLATE_NOOP("Relay", "Instagram took too long to answer. Please try again.");
const char* const kBusy =
    QT_TRANSLATE_NOOP("Relay", "The sign-in service is busy. Please try again in a minute.");
const char* const kTooMany = QT_TRANSLATE_NOOP("Relay", "Too many sign-ins right now, try again in a minute");

HttpListener::Answer plainPage(int status, const RelayLanguage& language, const QString& text)
{
    const QString html =
        QStringLiteral("<!doctype html><html %1><head><meta charset=\"utf-8\">"
                       "<title>%2</title></head><body><p>%3</p></body></html>\n")
            .arg(language.htmlAttributes(),
                 language.text(QT_TRANSLATE_NOOP("Relay", "Tallywick sign-in")).toHtmlEscaped(),
                 text.toHtmlEscaped());
    return {status, "text/html; charset=utf-8", html.toUtf8()};
}

// Sends the browser on to the app at once, with a link for browsers that ask first.
HttpListener::Answer appPage(const QUrl& link, const RelayLanguage& language, const QString& text)
{
    const QString target = link.toString(QUrl::FullyEncoded).toHtmlEscaped();
    const QString back = language.text(QT_TRANSLATE_NOOP("Relay", "Return to Tallywick")).toHtmlEscaped();
    const QString html = QStringLiteral("<!doctype html><html %1><head><meta charset=\"utf-8\">"
                                        "<meta name=\"referrer\" content=\"no-referrer\">"
                                        "<meta http-equiv=\"refresh\" content=\"0;url=%2\">"
                                        "<title>%3</title></head><body><p>%4</p>"
                                        "<p><a id=\"return\" href=\"%2\" rel=\"noreferrer\">%3</a></p>"
                                        "</body></html>\n")
                             .arg(language.htmlAttributes(), target, back, text.toHtmlEscaped());
    return {200, "text/html; charset=utf-8", html.toUtf8()};
}

// A query item's value as a browser sends a form's: "+" is a space.
QString formValue(const QUrlQuery& query, const QString& name)
{
    QString encoded = query.queryItemValue(name, QUrl::FullyEncoded);
    encoded.replace(u'+', QStringLiteral("%20"));
    return QUrl::fromPercentEncoding(encoded.toUtf8());
}

// Text from outside, fit to be shown: printable, on one line, not too long.
QString shown(const QString& text)
{
    QString clean;
    for (const QChar c : text) {
        if (clean.size() >= kMaxMessageLength)
            break;
        clean += c.isPrint() ? c : u' ';
    }
    return clean.simplified();
}

bool isToken(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9_\\-.~|+/=]{1,4096}$"));
    return form.match(text).hasMatch();
}

bool isCode(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9_\\-.~#]+$"));
    return text.size() <= kMaxCodeLength && form.match(text).hasMatch();
}

// Instagram's error answer, named without its text: error texts may echo what was sent.
QString failureOf(const Http::Response& response)
{
    const QJsonObject object = QJsonDocument::fromJson(response.body).object();
    QString type = GraphJson::text(object, QStringLiteral("error_type")).value_or(QString());
    if (type.isEmpty())
        type = GraphJson::text(object.value(QLatin1String("error")).toObject(), QStringLiteral("type"))
                   .value_or(QString());
    static const QRegularExpression word(QStringLiteral("^[A-Za-z]{1,40}$"));
    return QStringLiteral("HTTP %1%2")
        .arg(response.status)
        .arg(word.match(type).hasMatch() ? QStringLiteral(", ") + type : QString());
}

ExchangeFailure transportFailure(const char* step, const TransportError& error)
{
    const bool slow = error.description == QLatin1String("The request timed out");
    return {
        slow ? kTooSlow : kTryAgain,
        QStringLiteral("%1: %2").arg(QLatin1String(step), Http::redactSecrets(error.description).left(200))};
}

qint64 descriptorLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<qint64>::max();
    return qint64(limit.rlim_cur);
}

void metric(QByteArray* text, const char* name, const char* type, const char* help,
            const QList<QPair<QByteArray, qint64>>& values)
{
    *text += QByteArray("# HELP ") + name + ' ' + help + "\n# TYPE " + name + ' ' + type + '\n';
    for (const auto& [labels, value] : values)
        *text += name + labels + ' ' + QByteArray::number(value) + '\n';
}

} // namespace

QString RelayLanguage::text(const char* source) const
{
    return Translations::translate(name, "Relay", source);
}

QString RelayLanguage::htmlAttributes() const
{
    const QLocale locale(name);
    return QStringLiteral("lang=\"%1\" dir=\"%2\"")
        .arg(locale.bcp47Name(), locale.textDirection() == Qt::RightToLeft ? u"rtl" : u"ltr");
}

Relay::Relay(RelayConfig config, Limits limits, QObject* parent)
    : QObject(parent)
    , m_config(std::move(config))
    , m_limits(limits)
    , m_clients(m_config.clientBurst, m_config.clientPerMinute, limits.clients)
{
    // Each connection holds a descriptor, and accepting one more than the process may have fails.
    const qint64 room =
        descriptorLimit() - kReservedDescriptors - kMetricsConnections - m_limits.http.maxRefusing;
    if (room < m_limits.http.maxConnections) {
        m_limits.http.maxConnections = int(std::max<qint64>(4, room));
        qCInfo(lcRelay).noquote() << "at most" << m_limits.http.maxConnections
                                  << "connections at once: the descriptor limit is" << descriptorLimit();
    }
    m_gate = new ExchangeGate(
        {m_limits.exchanges, m_config.exchangesPerSecond, m_limits.waiting, m_limits.queueTimeout}, this);
    m_listener = new HttpListener(
        [this](HttpListener::Request request) { return handle(std::move(request)); }, m_limits.http, this);
    connect(m_listener, &HttpListener::answered, this,
            [this](const QByteArray& method, const QString& path, int status) {
                if (status == 413 || status == 431)
                    ++m_counters.refusedSize;
                else if (status == 408)
                    ++m_counters.refusedTime;
                static const QRegularExpression word(QStringLiteral("^[A-Z]{1,10}$"));
                const QString name = QString::fromLatin1(method);
                qCInfo(lcRelay).noquote() << (word.match(name).hasMatch() ? name : QStringLiteral("-"))
                                          << (path.isEmpty() ? QStringLiteral("-") : path) << status;
            });
    if (m_config.metricsPort != 0) {
        HttpListener::Limits metricsLimits;
        metricsLimits.maxConnections = kMetricsConnections;
        metricsLimits.maxRefusing = 0; // a scraper waits its turn
        m_metricsListener = new HttpListener(
            [this](HttpListener::Request request) -> QCoro::Task<HttpListener::Answer> {
                if (request.url.path(QUrl::FullyEncoded) != u"/metrics")
                    co_return HttpListener::Answer{404, "text/plain; charset=utf-8", "not found\n"};
                co_return HttpListener::Answer{200, "text/plain; version=0.0.4; charset=utf-8", metrics()};
            },
            metricsLimits, this);
    }
}

Relay::~Relay() = default;

bool Relay::listen()
{
    if (!m_listener->listen(m_config.listenAddress, m_config.port))
        return false;
    return !m_metricsListener || m_metricsListener->listen(m_config.metricsAddress, m_config.metricsPort);
}

quint16 Relay::port() const
{
    return m_listener->port();
}

quint16 Relay::metricsPort() const
{
    return m_metricsListener ? m_metricsListener->port() : 0;
}

int Relay::exchangesRunning() const
{
    return m_gate->running();
}

QByteArray Relay::metrics() const
{
    const Counters& c = m_counters;
    QByteArray text;
    metric(&text, "tallywick_relay_signins_begun_total", "counter",
           "Sign-ins sent on to Instagram by /login.", {{"", c.begun}});
    metric(&text, "tallywick_relay_signins_finished_total", "counter",
           "Sign-ins that ended with a token for the app.", {{"", c.finished}});
    metric(&text, "tallywick_relay_exchanges_total", "counter",
           "Code exchanges with Instagram: done, failed, or refused by the cap before they began.",
           {{"{result=\"ok\"}", c.exchangesOk},
            {"{result=\"failed\"}", c.exchangesFailed},
            {"{result=\"refused\"}", c.exchangesRefused}});
    metric(&text, "tallywick_relay_exchanges_waiting", "gauge",
           "Callbacks waiting for their turn to exchange.", {{"", m_gate->waiting()}});
    metric(&text, "tallywick_relay_requests_refused_total", "counter",
           "Requests refused for their size, for taking too long, for their client's rate, or because "
           "as many connections as allowed were open.",
           {{"{reason=\"size\"}", c.refusedSize},
            {"{reason=\"time\"}", c.refusedTime},
            {"{reason=\"rate\"}", c.refusedRate},
            {"{reason=\"connections\"}", m_listener->turnedAway()}});
    metric(&text, "tallywick_relay_open_connections", "gauge", "Client connections open now.",
           {{"", m_listener->openConnections()}});
    return text;
}

QHostAddress Relay::clientOf(const HttpListener::Request& request) const
{
    const bool trusted = std::any_of(
        m_config.trustedProxies.cbegin(), m_config.trustedProxies.cend(), [&](const QHostAddress& proxy) {
            return proxy.isEqual(request.peer, QHostAddress::ConvertV4MappedToIPv4);
        });
    if (!trusted || request.forwardedFor.isEmpty())
        return request.peer;
    // The proxy appends the address it saw: whatever stands before it, the client wrote itself.
    const QByteArray last = request.forwardedFor.mid(request.forwardedFor.lastIndexOf(',') + 1).trimmed();
    QHostAddress client;
    if (last.size() > 64 || !client.setAddress(QString::fromLatin1(last)))
        return request.peer;
    return client;
}

QUrl Relay::appLink(const QList<QPair<QString, QString>>& items)
{
    QStringList pairs;
    for (const auto& [name, value] : items)
        pairs.append(name + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(value)));
    QUrl link(QStringLiteral("tallywick:callback"));
    link.setFragment(pairs.join(u'&'), QUrl::TolerantMode);
    return link;
}

QCoro::Task<HttpListener::Answer> Relay::handle(HttpListener::Request request)
{
    const QString path = request.url.path(QUrl::FullyEncoded);
    const QUrlQuery query(request.url);
    const RelayLanguage language{Translations::fromAcceptLanguage(request.acceptLanguage)};
    if (path == u"/login" || path == u"/callback") {
        const std::chrono::seconds wait = m_clients.take(clientOf(request), std::chrono::steady_clock::now());
        if (wait > std::chrono::seconds::zero()) {
            ++m_counters.refusedRate;
            HttpListener::Answer answer = plainPage(429, language, language.text(kTooMany));
            answer.headers.append({"Retry-After", QByteArray::number(qint64(wait.count()))});
            co_return answer;
        }
    }
    if (path == u"/login")
        co_return login(query, language);
    if (path == u"/callback")
        co_return co_await callback(query, language);
    if (path == u"/health")
        co_return HttpListener::Answer{200, "text/plain; charset=utf-8", "ok\n"};
    co_return plainPage(404, language, language.text(QT_TRANSLATE_NOOP("Relay", "Not found.")));
}

HttpListener::Answer Relay::login(const QUrlQuery& query, const RelayLanguage& language)
{
    const QString state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    if (!SignedState::isAppState(state))
        return plainPage(400, language,
                         language.text(QT_TRANSLATE_NOOP(
                             "Relay", "This sign-in link isn't valid. Start the sign-in from Tallywick.")));
    ++m_counters.begun;

    QUrl authorize = m_config.authorizeUrl;
    QUrlQuery items;
    items.addQueryItem(QStringLiteral("client_id"), m_config.appId);
    items.addQueryItem(
        QStringLiteral("redirect_uri"),
        QString::fromLatin1(QUrl::toPercentEncoding(m_config.redirectUri().toString(QUrl::FullyEncoded))));
    items.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    items.addQueryItem(QStringLiteral("scope"), kScopes);
    items.addQueryItem(QStringLiteral("state"), SignedState::sign(state, Clock::now(), m_config.stateKey));
    authorize.setQuery(items);
    HttpListener::Answer answer =
        plainPage(302, language, language.text(QT_TRANSLATE_NOOP("Relay", "On to Instagram.")));
    answer.headers.append({"Location", authorize.toString(QUrl::FullyEncoded).toLatin1()});
    return answer;
}

QCoro::Task<HttpListener::Answer> Relay::callback(QUrlQuery query, RelayLanguage language)
{
    const QString signedState = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    // Only a state signed here, recently: anyone can call this address. A second use of one is
    // harmless: Instagram takes each code once, and the app only the state it waits for.
    const std::optional<QString> opened =
        signedState.size() > kMaxStateLength
            ? std::nullopt
            : SignedState::open(signedState, Clock::now(), m_config.stateKeys());
    if (!opened) {
        qCInfo(lcRelay) << "callback with a state not signed here, or expired";
        co_return plainPage(
            400, language,
            language.text(QT_TRANSLATE_NOOP("Relay", "This sign-in has expired or isn't valid. "
                                                     "Start the sign-in again from Tallywick.")));
    }
    const QString state = *opened;
    const auto failed = [&state, &language](const QString& message) {
        //: The relay's page after a sign-in that failed; %1 says why.
        const QString page =
            language.text(QT_TRANSLATE_NOOP("Relay", "Sign-in didn't finish: %1")).arg(message);
        return appPage(appLink({{QStringLiteral("error"), message}, {QStringLiteral("state"), state}}),
                       language, page);
    };

    if (const QString error = shown(formValue(query, QStringLiteral("error"))); !error.isEmpty()) {
        qCInfo(lcRelay).noquote() << "Instagram ended the sign-in with" << error.left(40);
        if (error == u"access_denied")
            co_return failed(
                language.text(QT_TRANSLATE_NOOP("Relay", "Sign-in was cancelled on Instagram.")));
        const QString description = shown(formValue(query, QStringLiteral("error_description")));
        //: %1 is Instagram's own reason, in Instagram's words.
        co_return failed(description.isEmpty()
                             ? language.text(QT_TRANSLATE_NOOP("Relay", "Instagram refused the sign-in."))
                             : language.text(QT_TRANSLATE_NOOP("Relay", "Instagram refused the sign-in: %1"))
                                   .arg(description));
    }
    QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    // Instagram adds "#_" to the redirect; a browser drops it, a pasted link may not.
    if (code.endsWith(QLatin1String("#_")))
        code.chop(2);
    if (code.isEmpty() || !isCode(code))
        co_return failed(language.text(
            QT_TRANSLATE_NOOP("Relay", "Instagram didn't send a sign-in code. Please try again.")));

    const QPointer<Relay> self(this);
    const bool turn = co_await m_gate->enter();
    if (!self)
        co_return plainPage(503, language, language.text(kBusy));
    if (!turn) {
        ++m_counters.exchangesRefused;
        qCWarning(lcRelay) << "exchange refused: as many sign-ins as allowed are under way or waiting";
        co_return failed(language.text(kTooMany));
    }
    std::optional<Token> token;
    const char* message = nullptr;
    try {
        token = co_await exchange(code);
    } catch (const ExchangeFailure& failure) {
        message = failure.message;
        qCWarning(lcRelay).noquote() << "token exchange failed:" << failure.log;
    }
    if (!self)
        co_return plainPage(503, language, language.text(kBusy));
    m_gate->leave();
    ++(token ? m_counters.exchangesOk : m_counters.exchangesFailed);
    if (!token)
        co_return failed(language.text(message));
    ++m_counters.finished;

    QList<QPair<QString, QString>> items{{QStringLiteral("token"), token->token}};
    if (!token->userID.isEmpty())
        items.append({QStringLiteral("ig_user_id"), token->userID});
    items.append({QStringLiteral("state"), state});
    co_return appPage(appLink(items), language,
                      language.text(QT_TRANSLATE_NOOP("Relay", "Signed in. Tallywick opens now.")));
}

QCoro::Task<Relay::Token> Relay::exchange(QString code)
{
    const Http::Limits limits{m_limits.answerBytes, nullptr, Http::Reach::Anywhere, m_config.exchangeTimeout};

    // The code for a short-lived token, with the secret in the body of a POST.
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("client_id"), m_config.appId);
    form.addQueryItem(QStringLiteral("client_secret"),
                      QString::fromLatin1(QUrl::toPercentEncoding(m_config.appSecret)));
    form.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("authorization_code"));
    form.addQueryItem(
        QStringLiteral("redirect_uri"),
        QString::fromLatin1(QUrl::toPercentEncoding(m_config.redirectUri().toString(QUrl::FullyEncoded))));
    form.addQueryItem(QStringLiteral("code"), QString::fromLatin1(QUrl::toPercentEncoding(code)));
    QByteArray body = form.toString(QUrl::FullyEncoded).toLatin1();
    Http::Response first;
    try {
        first = co_await Http::post(m_config.tokenUrl, std::move(body), limits);
    } catch (const TransportError& error) {
        throw transportFailure("code exchange", error);
    }
    if (first.status != 200)
        throw ExchangeFailure{kTryAgain, QStringLiteral("code exchange: ") + failureOf(first)};
    QJsonObject answer = QJsonDocument::fromJson(first.body).object();
    // Answered either flat or as the one element of "data".
    if (const QList<QJsonObject> data = GraphJson::objects(answer.value(QLatin1String("data")));
        data.size() == 1)
        answer = data.first();
    const QString shortLived = GraphJson::text(answer, QStringLiteral("access_token")).value_or(QString());
    QString userID = GraphJson::text(answer, QStringLiteral("user_id")).value_or(QString());
    if (const auto number = GraphJson::wholeNumber(answer.value(QLatin1String("user_id")));
        number && *number > 0)
        userID = QString::number(*number);
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,32}$"));
    if (!digits.match(userID).hasMatch())
        userID.clear();
    if (!isToken(shortLived))
        throw ExchangeFailure{kTryAgain, QStringLiteral("code exchange: no token in the answer")};

    // The short-lived token for a long-lived one, server to server.
    QUrl longLived = m_config.graphUrl;
    QString path = longLived.path();
    if (!path.endsWith(u'/'))
        path += u'/';
    longLived.setPath(path + QStringLiteral("access_token"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("ig_exchange_token"));
    query.addQueryItem(QStringLiteral("client_secret"),
                       QString::fromLatin1(QUrl::toPercentEncoding(m_config.appSecret)));
    query.addQueryItem(QStringLiteral("access_token"), shortLived);
    longLived.setQuery(query);
    Http::Response second;
    try {
        second = co_await Http::get(longLived, limits);
    } catch (const TransportError& error) {
        throw transportFailure("long-lived exchange", error);
    }
    if (second.status != 200)
        throw ExchangeFailure{kTryAgain, QStringLiteral("long-lived exchange: ") + failureOf(second)};
    const QString token =
        GraphJson::text(QJsonDocument::fromJson(second.body).object(), QStringLiteral("access_token"))
            .value_or(QString());
    if (!isToken(token))
        throw ExchangeFailure{kTryAgain, QStringLiteral("long-lived exchange: no token in the answer")};
    co_return Token{token, userID};
}
