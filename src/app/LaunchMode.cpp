#include "app/LaunchMode.h"

#include <QRegularExpression>

namespace {

// What a start understands besides "--json", which only goes with "--headline".
const QStringList kOptions{QStringLiteral("--snapshot"),   QStringLiteral("--headline"),
                           QStringLiteral("--with-token"), QStringLiteral("--help"),
                           QStringLiteral("-h"),           QStringLiteral("--version"),
                           QStringLiteral("--export"),     QStringLiteral("--since")};

// A bare "2026-12-01" is that day's local midnight; anything longer is a full ISO 8601 time, in its
// own zone (local without one). QDate's parser would take a full time too and drop all but the date.
std::optional<QDateTime> sinceDate(const QString& text)
{
    static const QRegularExpression bareDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (bareDate.match(text).hasMatch()) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        if (!day.isValid())
            return std::nullopt;
        return QDateTime(day, QTime(0, 0)).toUTC();
    }
    const QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    if (time.isValid() && text.size() > 10)
        return time.toUTC();
    return std::nullopt;
}

} // namespace

bool LaunchMode::isCallbackArgument(const QString& argument)
{
    return argument.startsWith(QStringLiteral("tallywick:"), Qt::CaseInsensitive);
}

LaunchMode LaunchMode::fromArguments(const QStringList& arguments)
{
    LaunchMode mode;

    // Only the first "--snapshot" counts, and only with something after it.
    const qsizetype snapshot = arguments.indexOf(QStringLiteral("--snapshot"));
    if (snapshot >= 0 && snapshot + 1 < arguments.size()) {
        mode.kind = Kind::snapshot;
        mode.snapshotIndex = snapshot;
        mode.snapshotPath = arguments.at(snapshot + 1);
        mode.trials = arguments.contains(QStringLiteral("trials"));
        mode.collapsed = arguments.contains(QStringLiteral("collapsed"));
        mode.history = arguments.contains(QStringLiteral("history"));
        return mode;
    }

    // Asked from a terminal: answered there, never by starting (or toggling) the tray app.
    if (arguments.indexOf(QStringLiteral("--help"), 1) >= 0 ||
        arguments.indexOf(QStringLiteral("-h"), 1) >= 0) {
        mode.kind = Kind::help;
        return mode;
    }
    if (arguments.indexOf(QStringLiteral("--version"), 1) >= 0) {
        mode.kind = Kind::version;
        return mode;
    }

    // A typo must not reach the running instance as a toggle. A lone "--snapshot" is a normal launch.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (!argument.startsWith(u'-') || kOptions.contains(argument))
            continue;
        const bool headlineJson =
            argument == u"--json" && arguments.indexOf(QStringLiteral("--headline"), 1) >= 0;
        if (!headlineJson) {
            mode.kind = Kind::misuse;
            mode.unknownOption = argument;
            return mode;
        }
    }

    // Read-only and without a display: it may run beside the instance, from a script.
    if (const qsizetype index = arguments.indexOf(QStringLiteral("--export"), 1); index >= 0) {
        const QString format = arguments.value(index + 1);
        const qsizetype since = arguments.indexOf(QStringLiteral("--since"), 1);
        mode.exportFormat = format;
        if (format != u"csv" && format != u"json") {
            mode.kind = Kind::misuse;
            mode.unknownOption = QStringLiteral("--export ") + format;
            return mode;
        }
        if (since >= 0) {
            mode.exportSince = sinceDate(arguments.value(since + 1));
            if (!mode.exportSince) {
                mode.kind = Kind::misuse;
                mode.unknownOption = QStringLiteral("--since ") + arguments.value(since + 1);
                return mode;
            }
        }
        mode.kind = Kind::history;
        return mode;
    }

    // Status bars run this every few seconds: it must never start or toggle anything.
    if (arguments.indexOf(QStringLiteral("--headline"), 1) >= 0) {
        mode.kind = Kind::headline;
        mode.json = arguments.indexOf(QStringLiteral("--json"), 1) >= 0;
        return mode;
    }

    if (arguments.indexOf(QStringLiteral("--with-token"), 1) >= 0) {
        mode.kind = Kind::withToken;
        return mode;
    }

    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (!isCallbackArgument(arguments.at(i)))
            continue;
        const QUrl url(arguments.at(i));
        if (url.isValid()) {
            mode.callbackUrl = url;
            break;
        }
    }
    return mode;
}

QString LaunchMode::usage()
{
    return QStringLiteral(
        "Usage: tallywick [OPTION]\n"
        "A tray companion for Instagram creators. Without options it starts in the tray, or opens and\n"
        "closes the panel of the Tallywick that already runs.\n"
        "\n"
        "  --snapshot FILE [trials] [collapsed] [history]\n"
        "                  draw the panel with the demo posts into the PNG file FILE and exit;\n"
        "                  history draws the history page over a made-up history of them\n"
        "  --with-token    store the access token read from standard input (empty input signs out)\n"
        "  --headline [--json]\n"
        "                  print the newest post's views (else likes) from the last refresh, for a\n"
        "                  status bar; --json prints waybar's form. tallywick-headline [--json]\n"
        "                  prints the same and starts several times faster: give bars that one\n"
        "  --export csv|json [--since DATE]\n"
        "                  print the numbers kept of every refresh (one row per post and refresh,\n"
        "                  follower counts in rows of their own); DATE as 2026-12-01 or ISO 8601\n"
        "  -h, --help      show this help and exit\n"
        "  --version       show the version and exit\n"
        "\n"
        "Environment:\n"
        "  TALLYWICK_RELAY_URL\n"
        "                  base URL of the sign-in relay, in place of the build's (empty: no web sign-in)\n"
        "  TALLYWICK_WAYBAR_SIGNAL\n"
        "                  N: after each refresh, send SIGRTMIN+N to your waybar (digits only)\n"
        "  TALLYWICK_INSTAGRAM_GRAPH_URL, TALLYWICK_FACEBOOK_GRAPH_URL\n"
        "                  other Graph API hosts, such as a local fake one for tests and demos\n"
        "  QT_QPA_PLATFORM the Qt platform, e.g. wayland (xcb where an X server runs beside Wayland)\n"
        "  XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_DATA_HOME, XDG_STATE_HOME, XDG_RUNTIME_DIR\n"
        "                  where the settings, the thumbnails and snapshot.json, the history, the\n"
        "                  log and the instance's socket go\n");
}
