#pragma once

#include <QByteArray>
#include <QMap>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <optional>

// Seeded fault injection for fakegraph: decides which answers go wrong, and how. The same seed and
// the same order of requests give the same faults.
class Faults {
public:
    // What a faulted answer becomes; FakeGraph sends it.
    struct Fault {
        QString kind;
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        QByteArray location;  // a redirect's target
        int delay = 0;        // milliseconds before the answer starts
        qint64 cutAfter = -1; // bytes of the body sent before the connection closes
        bool endless = false;
        bool trickle = false; // the body a few bytes at a time
    };

    // The negative number "wrongTypes" puts in place of a member.
    static constexpr int negativeNumber = -7;

    // Every kind an answer of the Graph API may get, and every kind a picture may get.
    static const QStringList& graphKinds();
    static const QStringList& imageKinds();

    Faults(quint32 seed, double rate);

    // The answer's replacement, or none when it stays as it is. `body` is the answer it replaces;
    // `token` is the request's access token, which some error texts echo as real servers do.
    std::optional<Fault> inject(bool image, const QByteArray& body, const QString& token);
    // The client's request timeout, so that "timeout" answers come later than it.
    void setClientTimeout(int milliseconds) { m_clientTimeout = milliseconds; }
    // Faults injected so far, by kind.
    const QMap<QString, int>& counts() const { return m_counts; }

private:
    Fault make(const QString& kind, const QByteArray& body, const QString& token);
    QByteArray wrongTypes(const QByteArray& body);
    QByteArray thousands(const QByteArray& body) const;

    QRandomGenerator m_random;
    double m_rate = 0;
    int m_clientTimeout = 60'000;
    QMap<QString, int> m_counts;
};
