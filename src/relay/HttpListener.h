#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>

class QSocketNotifier;
class QTcpServer;
class QTimer;
class QTcpSocket;

// A deliberately small HTTP/1.1 server for the relay: GET and HEAD only, no request bodies, one
// request per connection. Every bound is its own: the request head's size and header count, the
// open connections, and the time a client may take to send its head. When the process runs out of
// descriptors it stops accepting until a connection closes, rather than retrying at once.
class HttpListener : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method; // "GET" or "HEAD"
        QUrl url;          // path and query as sent, relative
        QHostAddress peer{};
        QByteArray forwardedFor{};   // X-Forwarded-For as sent, repeated headers joined by commas
        QByteArray acceptLanguage{}; // Accept-Language as sent, repeated headers joined by commas
    };
    struct Answer {
        int status = 200;
        QByteArray contentType = "text/plain; charset=utf-8";
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers{};
    };
    using Handler = std::function<QCoro::Task<Answer>(Request)>;

    struct Limits {
        qsizetype maxHeadBytes = 8 * 1024; // request line and headers together
        int maxHeaders = 50;
        int maxConnections = 1024;
        // Connections over the limit still being told "busy": beyond these, new ones wait unaccepted.
        int maxRefusing = 16;
        std::chrono::milliseconds headTimeout{10'000};
    };

    // What the bytes a client has sent so far amount to: more to wait for, a request for the
    // handler, or a refusal that no handler sees.
    struct Head {
        enum class Kind { Incomplete, Request, Refused };
        Kind kind = Kind::Incomplete;
        Request request; // Refused: only the method as sent, which the log and HEAD want
        Answer refusal;
    };
    // Reads the request line and headers at the start of `received`, within `limits`.
    static Head parse(const QByteArray& received, const Limits& limits);

    HttpListener(Handler handler, Limits limits, QObject* parent = nullptr);
    ~HttpListener() override;

    bool listen(const QHostAddress& address, quint16 port);
    quint16 port() const;
    int openConnections() const { return m_open; }
    // Connections turned away at once because as many as the limit were open.
    qint64 turnedAway() const { return m_turnedAway; }
    bool isPaused() const { return m_paused; }

    // The fixed headers every answer carries, beside the answer's own.
    static QByteArray head(const Answer& answer);

Q_SIGNALS:
    // One line per request for the log: method, path (never the query; empty for a request refused
    // before routing) and status.
    void answered(const QByteArray& method, const QString& path, int status);

private:
    void accept();
    // No accepting until a connection closes, or a while has passed.
    void pause();
    void resume();
    void connectionClosed();
    void read(QTcpSocket* socket);
    // Refuses a request that never reached the handler.
    void respond(QTcpSocket* socket, const QByteArray& method, const Answer& answer);
    void send(QTcpSocket* socket, const QByteArray& method, const Answer& answer);
    QCoro::Task<void> serve(QTcpSocket* socket, Request request);

    Handler m_handler;
    Limits m_limits;
    QTcpServer* m_server = nullptr;
    QSocketNotifier* m_incoming = nullptr;
    QTimer* m_resume = nullptr;
    bool m_paused = false;
    int m_open = 0;
    int m_refusing = 0;
    qint64 m_turnedAway = 0;
};
