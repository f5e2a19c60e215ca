#include "relay/RelayConfig.h"

#include "relay/SignedState.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kMaxFileBytes = 64 * 1024;

const QStringList& keys()
{
    static const QStringList names{
        QStringLiteral("TALLYWICK_RELAY_APP_ID"),
        QStringLiteral("TALLYWICK_RELAY_APP_SECRET"),
        QStringLiteral("TALLYWICK_RELAY_PUBLIC_URL"),
        QStringLiteral("TALLYWICK_RELAY_LISTEN"),
        QStringLiteral("TALLYWICK_RELAY_PORT"),
        QStringLiteral("TALLYWICK_RELAY_AUTHORIZE_URL"),
        QStringLiteral("TALLYWICK_RELAY_TOKEN_URL"),
        QStringLiteral("TALLYWICK_RELAY_GRAPH_URL"),
        QStringLiteral("TALLYWICK_RELAY_TIMEOUT_MS"),
        QStringLiteral("TALLYWICK_RELAY_STATE_KEY"),
        QStringLiteral("TALLYWICK_RELAY_STATE_KEY_OLD"),
        QStringLiteral("TALLYWICK_RELAY_TRUSTED_PROXY"),
        QStringLiteral("TALLYWICK_RELAY_EXCHANGES_PER_SECOND"),
        QStringLiteral("TALLYWICK_RELAY_CLIENT_BURST"),
        QStringLiteral("TALLYWICK_RELAY_CLIENT_PER_MINUTE"),
        QStringLiteral("TALLYWICK_RELAY_METRICS_LISTEN"),
        QStringLiteral("TALLYWICK_RELAY_CA_FILE"),
    };
    return names;
}

bool isWebUrl(const QUrl& url)
{
    return url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http") && !url.host().isEmpty() &&
           url.userInfo().isEmpty() && !url.hasFragment();
}

// A whole number within [low, high] from `text`; `fallback` when the text is empty.
std::optional<int> number(const QString& text, int fallback, int low, int high)
{
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

// "ADDRESS:PORT", or "[IPv6]:PORT".
bool parseEndpoint(const QString& text, QHostAddress* address, quint16* port)
{
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon <= 0)
        return false;
    QString host = text.left(colon);
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    else if (host.contains(u':'))
        return false;
    bool ok = false;
    const uint number = text.mid(colon + 1).toUInt(&ok);
    if (!ok || number == 0 || number > 65535 || !address->setAddress(host))
        return false;
    *port = quint16(number);
    return true;
}

} // namespace

QList<QByteArray> RelayConfig::stateKeys() const
{
    QList<QByteArray> keys{stateKey};
    if (!oldStateKey.isEmpty())
        keys.append(oldStateKey);
    return keys;
}

QUrl RelayConfig::redirectUri() const
{
    QUrl uri = publicUrl;
    QString path = uri.path();
    if (!path.endsWith(u'/'))
        path += u'/';
    uri.setPath(path + QStringLiteral("callback"));
    uri.setQuery(QString());
    return uri;
}

std::optional<QHash<QString, QString>> RelayConfig::readPrivateFile(const QString& path, QString* error)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come: nothing is read
    // before the checks below have found a regular file.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        *error = QStringLiteral("cannot open %1: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
        return std::nullopt;
    }
    QFile file;
    // The checks and the read go to the one file that was opened, not to whatever is at the path now.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        (info.st_mode & 077) != 0 || info.st_size > kMaxFileBytes) {
        ::close(fd);
        *error = QStringLiteral("%1 must be a regular file of this user's, at most 64 KiB, that nobody "
                                "else may read or write (chmod 600)")
                     .arg(path);
        return std::nullopt;
    }
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *error = QStringLiteral("cannot read %1").arg(path);
        return std::nullopt;
    }
    QHash<QString, QString> values;
    const QList<QByteArray> lines = file.read(kMaxFileBytes).split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const qsizetype equals = line.indexOf('=');
        const QString key = QString::fromUtf8(line.left(equals).trimmed());
        if (equals <= 0 || !keys().contains(key)) {
            // The line number alone: the line may be the secret, mistyped.
            *error = QStringLiteral("%1, line %2: not a known KEY=value setting").arg(path).arg(i + 1);
            return std::nullopt;
        }
        values.insert(key, QString::fromUtf8(line.mid(equals + 1).trimmed()));
    }
    return values;
}

std::optional<RelayConfig> RelayConfig::load(const QString& path, QString* error)
{
    QHash<QString, QString> values;
    if (!path.isEmpty()) {
        std::optional<QHash<QString, QString>> read = readPrivateFile(path, error);
        if (!read)
            return std::nullopt;
        values = std::move(*read);
    }
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& key : keys()) {
        if (environment.contains(key))
            values.insert(key, environment.value(key));
    }
    return fromValues(values, error);
}

std::optional<RelayConfig> RelayConfig::fromValues(const QHash<QString, QString>& values, QString* error)
{
    RelayConfig config;
    const auto fail = [error](const QString& why) {
        *error = why;
        return std::nullopt;
    };
    config.appId = values.value(QStringLiteral("TALLYWICK_RELAY_APP_ID"));
    config.appSecret = values.value(QStringLiteral("TALLYWICK_RELAY_APP_SECRET"));
    static const QRegularExpression appId(QStringLiteral("^[0-9]{1,32}$"));
    if (!appId.match(config.appId).hasMatch())
        return fail(QStringLiteral("TALLYWICK_RELAY_APP_ID must be the Instagram app id (digits)"));
    static const QRegularExpression secret(QStringLiteral("^[!-~]{8,256}$"));
    if (!secret.match(config.appSecret).hasMatch())
        return fail(QStringLiteral("TALLYWICK_RELAY_APP_SECRET must be the Instagram app secret"));

    config.publicUrl = QUrl(values.value(QStringLiteral("TALLYWICK_RELAY_PUBLIC_URL")), QUrl::StrictMode);
    if (!isWebUrl(config.publicUrl) || config.publicUrl.hasQuery())
        return fail(QStringLiteral("TALLYWICK_RELAY_PUBLIC_URL must be the relay's public http(s) address"));

    const auto url = [&values](const char* key, QUrl* target) {
        const QString text = values.value(QString::fromLatin1(key));
        if (text.isEmpty())
            return true;
        *target = QUrl(text, QUrl::StrictMode);
        return isWebUrl(*target);
    };
    if (!url("TALLYWICK_RELAY_AUTHORIZE_URL", &config.authorizeUrl) ||
        !url("TALLYWICK_RELAY_TOKEN_URL", &config.tokenUrl) ||
        !url("TALLYWICK_RELAY_GRAPH_URL", &config.graphUrl))
        return fail(QStringLiteral("the Instagram addresses must be http(s) URLs"));

    if (const QString listen = values.value(QStringLiteral("TALLYWICK_RELAY_LISTEN")); !listen.isEmpty()) {
        if (!config.listenAddress.setAddress(listen))
            return fail(QStringLiteral("TALLYWICK_RELAY_LISTEN must be an IP address"));
    }
    if (const QString port = values.value(QStringLiteral("TALLYWICK_RELAY_PORT")); !port.isEmpty()) {
        bool ok = false;
        const uint number = port.toUInt(&ok);
        if (!ok || number > 65535)
            return fail(QStringLiteral("TALLYWICK_RELAY_PORT must be 0 to 65535"));
        config.port = quint16(number);
    }
    if (const QString timeout = values.value(QStringLiteral("TALLYWICK_RELAY_TIMEOUT_MS"));
        !timeout.isEmpty()) {
        bool ok = false;
        const uint ms = timeout.toUInt(&ok);
        if (!ok || ms < 100 || ms > 120'000)
            return fail(QStringLiteral("TALLYWICK_RELAY_TIMEOUT_MS must be 100 to 120000"));
        config.exchangeTimeout = std::chrono::milliseconds(ms);
    }

    // Anyone who knew the key could make states for any sign-in: there is no default.
    static const QRegularExpression key(QStringLiteral("^[!-~]{%1,1024}$").arg(SignedState::kMinKeyBytes));
    const QString stateKey = values.value(QStringLiteral("TALLYWICK_RELAY_STATE_KEY"));
    const QString oldStateKey = values.value(QStringLiteral("TALLYWICK_RELAY_STATE_KEY_OLD"));
    if (!key.match(stateKey).hasMatch() || stateKey == config.appSecret)
        return fail(QStringLiteral("TALLYWICK_RELAY_STATE_KEY must be a random key of its own, at least %1 "
                                   "printable characters (e.g. openssl rand -base64 48)")
                        .arg(SignedState::kMinKeyBytes));
    if (!oldStateKey.isEmpty() && (!key.match(oldStateKey).hasMatch() || oldStateKey == config.appSecret))
        return fail(QStringLiteral("TALLYWICK_RELAY_STATE_KEY_OLD must be empty or the previous state key"));
    config.stateKey = stateKey.toLatin1();
    config.oldStateKey = oldStateKey.toLatin1();

    for (const QString& item :
         values.value(QStringLiteral("TALLYWICK_RELAY_TRUSTED_PROXY")).split(u',', Qt::SkipEmptyParts)) {
        QHostAddress proxy;
        if (!proxy.setAddress(item.trimmed()))
            return fail(
                QStringLiteral("TALLYWICK_RELAY_TRUSTED_PROXY must be IP addresses, comma-separated"));
        config.trustedProxies.append(proxy);
    }

    const std::optional<int> perSecond =
        number(values.value(QStringLiteral("TALLYWICK_RELAY_EXCHANGES_PER_SECOND")), 10, 1, 100'000);
    if (!perSecond)
        return fail(QStringLiteral("TALLYWICK_RELAY_EXCHANGES_PER_SECOND must be 1 to 100000"));
    config.exchangesPerSecond = *perSecond;
    const std::optional<int> burst =
        number(values.value(QStringLiteral("TALLYWICK_RELAY_CLIENT_BURST")), 20, 1, 1'000'000);
    const std::optional<int> perMinute =
        number(values.value(QStringLiteral("TALLYWICK_RELAY_CLIENT_PER_MINUTE")), 60, 0, 6'000'000);
    if (!burst || !perMinute)
        return fail(QStringLiteral("TALLYWICK_RELAY_CLIENT_BURST must be 1 to 1000000 and "
                                   "TALLYWICK_RELAY_CLIENT_PER_MINUTE 0 (no limit) to 6000000"));
    config.clientBurst = *burst;
    config.clientPerMinute = *perMinute;

    if (const QString caFile = values.value(QStringLiteral("TALLYWICK_RELAY_CA_FILE")); !caFile.isEmpty()) {
        config.caFile = caFile;
        config.extraCertificates = QSslCertificate::fromPath(caFile);
        if (config.extraCertificates.isEmpty())
            return fail(QStringLiteral("TALLYWICK_RELAY_CA_FILE must name a file of PEM certificates"));
    }
    if (const QString metrics = values.value(QStringLiteral("TALLYWICK_RELAY_METRICS_LISTEN"));
        !metrics.isEmpty() && !parseEndpoint(metrics, &config.metricsAddress, &config.metricsPort))
        return fail(
            QStringLiteral("TALLYWICK_RELAY_METRICS_LISTEN must be ADDRESS:PORT, e.g. 127.0.0.1:9787"));
    return config;
}
