#include "relay/StateTable.h"

StateTable::StateTable(qsizetype capacity, std::chrono::seconds lifetime)
    : m_capacity(std::max<qsizetype>(1, capacity))
    , m_lifetime(lifetime)
{
}

bool StateTable::isWellFormed(QStringView state)
{
    if (state.size() != 36)
        return false;
    for (qsizetype i = 0; i < state.size(); ++i) {
        const QChar c = state.at(i);
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? c != u'-' : !((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')))
            return false;
    }
    return true;
}

void StateTable::issue(const QString& state, const QDateTime& now)
{
    dropExpired(now);
    if (const auto found = m_index.constFind(state); found != m_index.cend()) {
        m_order.erase(*found);
        m_index.erase(found);
    }
    while (size() >= m_capacity) {
        m_index.remove(m_order.front().state);
        m_order.pop_front();
    }
    m_order.push_back({state, now});
    m_index.insert(state, std::prev(m_order.end()));
}

bool StateTable::take(const QString& state, const QDateTime& now)
{
    dropExpired(now);
    const auto found = m_index.constFind(state);
    if (found == m_index.cend())
        return false;
    // The order of issue is the order of time unless the clock went back meanwhile.
    const bool fresh = (*found)->issued >= now.addSecs(-m_lifetime.count());
    m_order.erase(*found);
    m_index.erase(found);
    return fresh;
}

void StateTable::dropExpired(const QDateTime& now)
{
    const QDateTime oldest = now.addSecs(-m_lifetime.count());
    while (!m_order.empty() && m_order.front().issued < oldest) {
        m_index.remove(m_order.front().state);
        m_order.pop_front();
    }
}
