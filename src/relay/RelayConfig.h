#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

// What the relay is told where it is deployed: from a file readable by its owner alone (key=value
// lines, the keys named as the environment variables) and from the environment, which wins.
struct RelayConfig {
    QString appId;
    QString appSecret; // never logged, never in an address the browser sees
    QUrl publicUrl;    // where browsers reach the relay, e.g. https://relay.example.org
    QHostAddress listenAddress = QHostAddress::LocalHost;
    quint16 port = 8787;
    QUrl authorizeUrl{QStringLiteral("https://www.instagram.com/oauth/authorize")};
    QUrl tokenUrl{QStringLiteral("https://api.instagram.com/oauth/access_token")};
    QUrl graphUrl{QStringLiteral("https://graph.instagram.com")};
    std::chrono::milliseconds exchangeTimeout{10'000}; // each call to Instagram
    // Signs the states /login hands out; the old key only verifies, for the states it signed
    // before a rotation. Never logged.
    QByteArray stateKey;
    QByteArray oldStateKey;
    // The proxies whose X-Forwarded-For names the client; anyone else's is not believed.
    QList<QHostAddress> trustedProxies;
    int exchangesPerSecond = 10; // code exchanges started by this instance
    // Each client's /login and /callback requests: a burst, refilled per minute (0: no limit).
    int clientBurst = 20;
    int clientPerMinute = 60;
    // Trusted besides the system's for the calls to Instagram: a TLS-inspecting proxy's, a test's.
    QString caFile;
    QList<QSslCertificate> extraCertificates; // read from caFile
    // GET /metrics on its own address; port 0: off.
    QHostAddress metricsAddress;
    quint16 metricsPort = 0;

    // The keys a callback's state may be signed with: the current one first.
    QList<QByteArray> stateKeys() const;

    // publicUrl + "/callback": the redirect URI registered with Meta.
    QUrl redirectUri() const;

    // The settings from `file` (none: the environment only) and then the environment. Fails with
    // the reason, which never holds the secret.
    static std::optional<RelayConfig> load(const QString& file, QString* error);
    // The same from given values; `values` maps the environment variables' names to their text.
    static std::optional<RelayConfig> fromValues(const QHash<QString, QString>& values, QString* error);
    // key=value lines of a file that only its owner, this user, can read or write.
    static std::optional<QHash<QString, QString>> readPrivateFile(const QString& path, QString* error);
};
