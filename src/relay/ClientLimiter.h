#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>

#include <chrono>
#include <list>

// A small token bucket per client address: `burst` requests at once, refilled at `perMinute`. An
// IPv6 client counts by its /64, which one client usually holds whole. The table keeps at most
// `capacity` clients; when it is full the one heard from least recently is forgotten, which only
// lets that client start again with a full bucket.
class ClientLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // `perMinute` 0: no limit.
    ClientLimiter(int burst, int perMinute, qsizetype capacity = 100'000);

    // Zero when `client` may go on now (the request is counted); otherwise how long until it may.
    std::chrono::seconds take(const QHostAddress& client, Clock::time_point now);
    qsizetype size() const { return m_buckets.size(); }

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point updated;
        std::list<QByteArray>::iterator order;
    };
    static QByteArray keyOf(const QHostAddress& client);

    double m_burst;
    double m_perSecond;
    qsizetype m_capacity;
    QHash<QByteArray, Bucket> m_buckets;
    std::list<QByteArray> m_order; // least recently heard from first
};
