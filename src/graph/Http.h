#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <atomic>
#include <chrono>
#include <memory>

class QHostAddress;
class QNetworkAccessManager;

// The one HTTP client of the process: the Graph API and the thumbnail downloads share it.
namespace Http {

// Created on first use on the main thread: 60-second transfer timeout, redirects only to
// same-or-safer schemes.
QNetworkAccessManager& network();

// Closes the connections kept for reuse, and the thread that serves them, unless a request is
// still under way. For when a burst of requests is over and the next is minutes off: a kept
// connection would otherwise wake the process two minutes on only to close itself.
void closeIdleConnections();

// Bytes that several downloads draw on together, so that many bodies at once stay within one
// bound however many there are. Safe from any thread.
class ByteBudget {
public:
    explicit ByteBudget(qint64 limit)
        : m_limit(limit)
    {
    }
    ByteBudget(const ByteBudget&) = delete;
    ByteBudget& operator=(const ByteBudget&) = delete;

    // Takes the bytes only if they fit beside what is held already.
    bool take(qint64 bytes);
    void giveBack(qint64 bytes) { m_held.fetch_sub(bytes); }
    qint64 held() const { return m_held.load(); }
    qint64 limit() const { return m_limit; }

private:
    const qint64 m_limit;
    std::atomic<qint64> m_held{0};
};

// Where a request may connect.
enum class Reach {
    Anywhere, // http or https to any host; Qt follows redirects to same-or-safer schemes
    // Addresses that someone else chose: https only, to public addresses only. Each host is looked
    // up once, every address it has must be public, and the connection goes to the address that
    // was checked. Redirects are followed here, each one checked the same way.
    Public,
    // As Public, and also this machine's own addresses, over http too: for a Graph API that is
    // itself served from this machine (tests, demos, benchmarks).
    PublicOrLoopback,
};

struct Limits {
    qint64 maxBytes = 0;
    // When set, the body also draws on it as it arrives and fails once it runs dry; the bytes go
    // back when the response (every copy of it) is gone. Must outlive the response.
    ByteBudget* budget = nullptr;
    Reach reach = Reach::Anywhere;
    // The whole request, answer included; zero leaves only the network's transfer timeout, which
    // a server that trickles its answer never trips.
    std::chrono::milliseconds timeout{0};
};

struct Response {
    int status = 0; // the HTTP status code
    QByteArray body;
    std::shared_ptr<const void> held{}; // the body's share of its budget, if any
};

// One GET, whole body. Throws TransportError when no HTTP response arrives (no connection,
// time-out, invalid URL, an address the reach forbids) or when the body grows past maxBytes or
// its budget.
QCoro::Task<Response> get(QUrl url, qint64 maxBytes);
QCoro::Task<Response> get(QUrl url, Limits limits);
// One POST of a form (application/x-www-form-urlencoded), whole body. No redirect is followed:
// a 3xx comes back as the answer.
QCoro::Task<Response> post(QUrl url, QByteArray form, Limits limits);

// Not this machine, not a private, link-local, shared or multicast network: an address anyone on
// the internet would reach too. IPv4 carried in IPv6 counts as that IPv4 address.
bool isPublic(const QHostAddress& address);

// Hides the values of "access_token", "input_token" and "client_secret" in any text that may hold
// a URL.
QString redactSecrets(QString text);

} // namespace Http
