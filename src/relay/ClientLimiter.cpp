#include "relay/ClientLimiter.h"

#include <algorithm>
#include <cmath>

ClientLimiter::ClientLimiter(int burst, int perMinute, qsizetype capacity)
    : m_burst(std::max(1, burst))
    , m_perSecond(std::max(0, perMinute) / 60.0)
    , m_capacity(std::max<qsizetype>(1, capacity))
{
}

QByteArray ClientLimiter::keyOf(const QHostAddress& client)
{
    bool isV4 = false;
    const quint32 v4 = client.toIPv4Address(&isV4); // IPv4-mapped IPv6 too
    if (isV4) {
        const char bytes[] = {'4', char(v4 >> 24), char(v4 >> 16), char(v4 >> 8), char(v4)};
        return QByteArray(bytes, sizeof bytes);
    }
    const Q_IPV6ADDR v6 = client.toIPv6Address();
    return '6' + QByteArray(reinterpret_cast<const char*>(v6.c), 8);
}

std::chrono::seconds ClientLimiter::take(const QHostAddress& client, Clock::time_point now)
{
    if (m_perSecond <= 0)
        return std::chrono::seconds::zero();
    const QByteArray key = keyOf(client);
    auto found = m_buckets.find(key);
    if (found == m_buckets.end()) {
        while (m_buckets.size() >= m_capacity) {
            m_buckets.remove(m_order.front());
            m_order.pop_front();
        }
        m_order.push_back(key);
        found = m_buckets.insert(key, {m_burst, now, std::prev(m_order.end())});
    } else {
        m_order.splice(m_order.end(), m_order, found->order);
        const double elapsed = std::chrono::duration<double>(now - found->updated).count();
        found->tokens = std::min(m_burst, found->tokens + std::max(0.0, elapsed) * m_perSecond);
        found->updated = now;
    }
    if (found->tokens >= 1) {
        found->tokens -= 1;
        return std::chrono::seconds::zero();
    }
    return std::chrono::seconds(qint64(std::ceil((1 - found->tokens) / m_perSecond)));
}
