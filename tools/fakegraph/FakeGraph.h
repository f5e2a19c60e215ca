#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include "Faults.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponder;

// A stand-in for the Instagram and Facebook Graph APIs on 127.0.0.1, answering from one scenario
// (the format is described in README.md next to this file). One server carries both hosts, as
// url() + "/instagram" and url() + "/facebook", and the pictures under url() + "/images/NAME.jpg".
// Every request is recorded, so tests can count them and check where they went.
class FakeGraph : public QObject {
    Q_OBJECT
public:
    struct Request {
        QString host;     // "instagram", "facebook", "images" or "oauth"; empty for any other path
        QString path;     // after the host's prefix, percent-encoded as sent, e.g. "/v24.0/me"
        QUrlQuery query;  // as sent
        QUrlQuery form{}; // a POST's form body
        QString value(const QString& name) const { return query.queryItemValue(name, QUrl::FullyDecoded); }
        // The path with its host's prefix, e.g. "/instagram/v24.0/me".
        QString fullPath() const { return QLatin1Char('/') + host + path; }
    };
    // Chooses requests, for the gate.
    using Pick = std::function<bool(const Request&)>;

    explicit FakeGraph(QJsonObject scenario = {}, QObject* parent = nullptr);
    ~FakeGraph() override;

    // A scenario file's object; an empty object, with the reason in *error, when it can't be read.
    static QJsonObject loadScenario(const QString& path, QString* error = nullptr);

    // Listens on 127.0.0.1 only; port 0 picks a free one.
    bool listen(quint16 port = 0);
    quint16 port() const { return m_port; }
    QString url() const;
    QString instagramURL() const;
    QString facebookURL() const;
    // Instagram Login's two browser-facing and server-facing addresses: the authorisation page
    // and the code exchange.
    QString authorizeURL() const;
    QString tokenURL() const;
    // Points TALLYWICK_INSTAGRAM_GRAPH_URL and TALLYWICK_FACEBOOK_GRAPH_URL at this server.
    void exportEnvironment() const;

    const QJsonObject& scenario() const { return m_scenario; }
    void setScenario(QJsonObject scenario);
    // A delay for every answer that the scenario does not time itself; overrides its "delayMs".
    void setDelay(int milliseconds) { m_delay = milliseconds; }

    // The gate: from now on the answers to the requests `pick` chooses (every request without one)
    // wait until release(). Tests order a client's steps with it instead of guessing at delays.
    void hold(Pick pick = {});
    // The gate on one full path, e.g. "/images/1790.jpg".
    void holdPath(const QString& path);
    // Opens the gate: the held answers go out in the order their requests came (each after its own
    // delay, if any), and later ones are no longer held.
    void release();
    // Answers waiting at the gate.
    qsizetype heldCount() const { return qsizetype(m_held.size()); }

    // Fault mode: from now on each answer goes wrong with probability `rate` (0 to 1), in one of
    // Faults' kinds, drawn from `seed`. `clientTimeout` is the client's request timeout, so that
    // answers meant to time out come later than it.
    void setFaults(quint32 seed, double rate, int clientTimeout = 60'000);
    // Faults injected since the fault mode began, by kind.
    QMap<QString, int> faultCounts() const;
    // The full paths of the faulted answers since the last clearRequests(), with their kinds.
    const QList<QPair<QString, QString>>& faulted() const { return m_faulted; }

    const QList<Request>& requests() const { return m_requests; }
    // The requests' full paths in the order their answers went out.
    const QStringList& answered() const { return m_answered; }
    qsizetype requestCount(const QString& host) const;
    // The recorded requests whose path ends with `suffix`, e.g. "/insights".
    QList<Request> requestsEndingWith(const QString& suffix) const;
    // Bytes of endless bodies written so far: stops growing once the client hangs up.
    qint64 endlessBytesSent() const { return *m_endlessBytes; }
    // Endless bodies whose client has not hung up yet.
    int endlessBodiesOpen() const { return *m_endlessOpen; }
    void clearRequests()
    {
        m_requests.clear();
        m_answered.clear();
        m_faulted.clear();
    }

Q_SIGNALS:
    // A request has arrived, before it is answered; the full path, e.g. "/instagram/v24.0/me".
    void requested(const QString& path);
    // The answer to a request on `path` waits at the gate.
    void held(const QString& path);

private:
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        int delay = -1;        // milliseconds; -1: as the scenario's delays say
        bool hang = false;     // never answers, for time-outs
        qint64 cutAfter = -1;  // sends only this many bytes of the body, without a length, then hangs up
        bool endless = false;  // a chunked body that never ends (until the client hangs up)
        bool trickle = false;  // the body a few bytes at a time
        QByteArray location{}; // a redirect's target
    };

    void handle(const QHttpServerRequest& request, QHttpServerResponder&& responder);
    Answer answer(const Request& request);
    Answer graphAnswer(const Request& request) const;
    Answer mediaAnswer(const Request& request, const QJsonObject& media) const;
    Answer insightsAnswer(const Request& request, const QJsonObject& item) const;
    Answer answerFrom(const QJsonObject& spec) const;
    Answer image(const QString& name);
    Answer oauthAnswer(const Request& request);
    Answer longLivedAnswer(const Request& request) const;
    int delayFor(const Request& request) const;

    std::unique_ptr<QHttpServer> m_server;
    QJsonObject m_scenario;
    QList<Request> m_requests;
    QStringList m_answered;
    QHash<QString, QByteArray> m_images; // generated on first request
    std::vector<std::unique_ptr<QHttpServerResponder>> m_hanging;
    std::optional<Pick> m_gate;                // closed while set; an empty Pick holds everything
    std::vector<std::function<void()>> m_held; // each sends one held answer
    quint16 m_port = 0;
    int m_delay = -1; // -1: the scenario decides
    std::shared_ptr<qint64> m_endlessBytes = std::make_shared<qint64>(0);
    std::shared_ptr<int> m_endlessOpen = std::make_shared<int>(0);
    std::unique_ptr<Faults> m_faults;
    QList<QPair<QString, QString>> m_faulted;
    // Instagram Login: codes handed out and not yet exchanged, each with the redirect URI it went
    // to, and the short-lived tokens handed out.
    QHash<QString, QString> m_codes;
    QStringList m_shortTokens;
    int m_issued = 0;
};
