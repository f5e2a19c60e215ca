#include "relay/RelayConfig.h"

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
        QStringLiteral("TALLYWICK_RELAY_APP_ID"),     QStringLiteral("TALLYWICK_RELAY_APP_SECRET"),
        QStringLiteral("TALLYWICK_RELAY_PUBLIC_URL"), QStringLiteral("TALLYWICK_RELAY_LISTEN"),
        QStringLiteral("TALLYWICK_RELAY_PORT"),       QStringLiteral("TALLYWICK_RELAY_AUTHORIZE_URL"),
        QStringLiteral("TALLYWICK_RELAY_TOKEN_URL"),  QStringLiteral("TALLYWICK_RELAY_GRAPH_URL"),
        QStringLiteral("TALLYWICK_RELAY_TIMEOUT_MS"),
    };
    return names;
}

bool isWebUrl(const QUrl& url)
{
    return url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http") && !url.host().isEmpty() &&
           url.userInfo().isEmpty() && !url.hasFragment();
}

} // namespace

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
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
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
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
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
    return config;
}
