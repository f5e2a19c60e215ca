#pragma once

#include "relay/HttpListener.h"
#include "relay/RelayConfig.h"
#include "relay/StateTable.h"

#include <QLoggingCategory>
#include <QObject>

#include <QCoro/QCoroTask>

#include <QPromise>

#include <chrono>
#include <deque>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcRelay) // tallywick.relay

// The sign-in relay: sends the browser to Instagram's authorisation with the app's state, trades
// the code that comes back for a long-lived token, server to server, and ends the flow with a
// tallywick: link that carries the token in its fragment.
//   GET /login?state=S     remembers S and redirects to Instagram
//   GET /callback?code&state   (the redirect URI) the page with the tallywick: link
//   GET /health            "ok"
class Relay : public QObject {
    Q_OBJECT
public:
    struct Limits {
        qsizetype states = 10'000;
        std::chrono::seconds stateLifetime{600};
        int exchanges = 16; // code exchanges under way at once
        int waiting = 1024; // callbacks queued for a free exchange
        std::chrono::milliseconds queueTimeout{30'000};
        qint64 answerBytes = 64 * 1024; // of each answer from Instagram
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
    int exchangesRunning() const { return m_running; }
    qsizetype statesHeld() const { return m_states.size(); }

    QCoro::Task<HttpListener::Answer> handle(HttpListener::Request request);

    // What the browser is sent to: tallywick:callback#<items>, each percent-encoded.
    static QUrl appLink(const QList<QPair<QString, QString>>& items);

private:
    struct Token {
        QString token;
        QString userID;
    };
    HttpListener::Answer login(const QUrlQuery& query);
    QCoro::Task<HttpListener::Answer> callback(QUrlQuery query);
    QCoro::Task<Token> exchange(QString code);
    // A slot for one exchange: at once, or when one ends and it is first in the queue. False
    // when the queue is full or the wait runs out.
    QCoro::Task<bool> takeExchangeSlot();
    // Hands the slot to the first callback still waiting, or frees it.
    void releaseExchangeSlot();
    bool settleWaiter(const std::shared_ptr<QPromise<bool>>& waiter, bool granted);

    RelayConfig m_config;
    Limits m_limits;
    StateTable m_states;
    HttpListener* m_listener = nullptr;
    int m_running = 0;
    int m_waiting = 0;                                   // in the queue and not settled
    std::deque<std::shared_ptr<QPromise<bool>>> m_queue; // oldest first
};
