#pragma once

#include "relay/ClientLimiter.h"
#include "relay/HttpListener.h"
#include "relay/RelayConfig.h"

#include <QLoggingCategory>
#include <QObject>

#include <QCoro/QCoroTask>

#include <chrono>

Q_DECLARE_LOGGING_CATEGORY(lcRelay) // tallywick.relay

class ExchangeGate;

// The sign-in relay: sends the browser to Instagram's authorisation with the app's state, trades
// the code that comes back for a long-lived token, server to server, and ends the flow with a
// tallywick: link that carries the token in its fragment. It keeps nothing about a sign-in: the
// state it sends to Instagram carries the app's state, signed, so any instance with the same
// settings finishes what another began.
//   GET /login?state=S     redirects to Instagram with S signed
//   GET /callback?code&state   (the redirect URI) the page with the tallywick: link
//   GET /health            "ok"
//   GET /metrics           counters for Prometheus, on its own address when one is set
// The browser's language: each request is answered in its own, whatever the last one asked for.
struct RelayLanguage {
    QString name; // a shipped one, "en" when the browser names none

    QString text(const char* source) const;
    // lang and dir of the page's html element.
    QString htmlAttributes() const;
};

class Relay : public QObject {
    Q_OBJECT
public:
    struct Limits {
        // Code exchanges under way at once: the per-second rate guards Instagram's quota; this
        // keeps that rate while Instagram takes up to six seconds an answer, or a burst when the
        // rate is raised.
        int exchanges = 64;
        int waiting = 1024; // callbacks queued for their turn
        std::chrono::milliseconds queueTimeout{30'000};
        qint64 answerBytes = 64 * 1024; // of each answer from Instagram
        qsizetype clients = 100'000;    // addresses whose request rate is remembered
        // At most this many open connections; fewer when the descriptor limit leaves less room.
        HttpListener::Limits http{};
    };

    Relay(RelayConfig config, Limits limits, QObject* parent = nullptr);
    explicit Relay(RelayConfig config, QObject* parent = nullptr)
        : Relay(std::move(config), Limits{}, parent)
    {
    }
    ~Relay() override;

    bool listen();
    quint16 port() const;
    quint16 metricsPort() const; // 0: no metrics
    int exchangesRunning() const;
    int connectionLimit() const { return m_limits.http.maxConnections; }

    QCoro::Task<HttpListener::Answer> handle(HttpListener::Request request);
    // The metrics in Prometheus' text format.
    QByteArray metrics() const;

    // What the browser is sent to: tallywick:callback#<items>, each percent-encoded.
    static QUrl appLink(const QList<QPair<QString, QString>>& items);

private:
    struct Token {
        QString token;
        QString userID;
    };
    struct Counters {
        qint64 begun = 0;
        qint64 finished = 0;
        qint64 exchangesOk = 0;
        qint64 exchangesFailed = 0;
        qint64 exchangesRefused = 0;
        qint64 refusedSize = 0;
        qint64 refusedTime = 0;
        qint64 refusedRate = 0;
    };
    // The address a request came from: the peer's, or the one a trusted proxy names for it.
    QHostAddress clientOf(const HttpListener::Request& request) const;
    HttpListener::Answer login(const QUrlQuery& query, const RelayLanguage& language);
    QCoro::Task<HttpListener::Answer> callback(QUrlQuery query, RelayLanguage language);
    QCoro::Task<Token> exchange(QString code);

    RelayConfig m_config;
    Limits m_limits;
    ClientLimiter m_clients;
    ExchangeGate* m_gate = nullptr;
    HttpListener* m_listener = nullptr;
    HttpListener* m_metricsListener = nullptr;
    Counters m_counters;
};
