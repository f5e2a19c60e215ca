#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringView>

#include <chrono>
#include <list>

// The state values the relay sent to Instagram and not yet seen back: each is good for one
// callback within its lifetime. The table is bounded; when full, the oldest goes first.
class StateTable {
public:
    StateTable(qsizetype capacity, std::chrono::seconds lifetime);

    // The form of the app's state value: 36 characters, upper-case hexadecimal digits in groups of
    // 8, 4, 4, 4 and 12 joined by hyphens.
    static bool isWellFormed(QStringView state);

    // Remembers a state from `now` on; one issued again starts its lifetime anew.
    void issue(const QString& state, const QDateTime& now);
    // True, once, for a state issued no longer than the lifetime ago; it is forgotten either way.
    bool take(const QString& state, const QDateTime& now);
    qsizetype size() const { return qsizetype(m_order.size()); }

private:
    struct Entry {
        QString state;
        QDateTime issued;
    };
    void dropExpired(const QDateTime& now);

    qsizetype m_capacity;
    std::chrono::seconds m_lifetime;
    std::list<Entry> m_order; // oldest first
    QHash<QString, std::list<Entry>::iterator> m_index;
};
