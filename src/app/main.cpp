#include "app/HistoryExport.h"
#include "app/LaunchMode.h"
#include "app/PanelPicture.h"
#include "app/Platform.h"
#include "app/TrayApp.h"
#include "app/WithToken.h"
#include "base/Logging.h"
#include "base/Memory.h"
#include "base/QuitOnSignals.h"
#include "base/Settings.h"
#include "base/Translations.h"
#include "base/Version.h"
#include "base/WriterThread.h"
#include "desktop/SingleInstance.h"
#include "desktop/WaybarSignal.h"
#include "headline/Headline.h"
#include "panel/PanelController.h"
#include "signin/SignIn.h"
#include "store/Store.h"
#include "tray/TrayItem.h"

#include <QApplication>
#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <unistd.h>

extern char** environ;

namespace {

QStringList argumentList(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// A sign-in link may carry a token, and any local user can read a process's arguments: links are
// blanked where the process list reads them, and left out of what Qt and a fresh start get.
std::vector<char*> withoutCallbacks(int argc, char** argv)
{
    std::vector<char*> kept;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && LaunchMode::isCallbackArgument(QString::fromLocal8Bit(argv[i])))
            std::memset(argv[i], 0, std::strlen(argv[i]));
        else
            kept.push_back(argv[i]);
    }
    kept.push_back(nullptr);
    return kept;
}

// What this process started with, before Qt set or took variables of its own (the platform, the
// startup notification id).
std::vector<QByteArray> environmentNow()
{
    std::vector<QByteArray> variables;
    for (char** variable = environ; variable && *variable; ++variable)
        variables.emplace_back(*variable);
    return variables;
}

// Runs this program again from the start, as `arguments` with `environment`: a process that
// stays running must never have held a sign-in link. Returns only when that fails.
void startAfresh(const std::vector<char*>& arguments, const std::vector<QByteArray>& environment)
{
    std::vector<char*> variables;
    for (const QByteArray& variable : environment)
        variables.push_back(const_cast<char*>(variable.constData()));
    variables.push_back(nullptr);
    // Nothing queued or buffered outlives the exec.
    WriterThread::finish();
    std::fflush(stdout);
    std::fflush(stderr);
    ::execve("/proc/self/exe", arguments.data(), variables.data());
    qCWarning(lcApp).noquote() << "cannot start afresh (" << qt_error_string(errno)
                               << "); running on without the sign-in link";
}

// An argument as a terminal may show it: control characters would move the cursor or worse.
QString printable(QString text)
{
    for (QChar& character : text) {
        if (character.category() == QChar::Other_Control || character.category() == QChar::Other_Format)
            character = QChar::ReplacementCharacter;
    }
    return text.size() > 80 ? text.left(80) + QStringLiteral("\u2026") : text;
}

void explainMissingTray()
{
    qCInfo(lcApp).noquote()
        << "No system tray found, so Tallywick shows no tray icon; it keeps running and refreshing. "
           "To open its panel, turn on a tray extension (on GNOME: AppIndicator support), or bind the "
           "command `tallywick` to a keyboard shortcut: running it again toggles the panel.";
}

// The tray application: one per user, so a later start only hands its request over.
int runInstance(const LaunchMode& mode, const std::vector<char*>& arguments,
                const std::vector<QByteArray>& environment)
{
    SingleInstance instance;
    SingleInstance::Claim claim = instance.claim(mode.callbackUrl);
    if (claim == SingleInstance::Claim::untaken) {
        SignIn::deliverCallback(*mode.callbackUrl); // no sign-in waits in a fresh start: dropped
        startAfresh(arguments, environment);
        claim = instance.claim(std::nullopt);
    }
    switch (claim) {
    case SingleInstance::Claim::handedOff:
        return 0;
    case SingleInstance::Claim::failed:
    case SingleInstance::Claim::untaken:
        return 1;
    case SingleInstance::Claim::oversized:
        std::fprintf(stderr,
                     "tallywick: the tallywick: link is longer than the %lld KiB a running Tallywick "
                     "takes, so it was not handed on\n",
                     static_cast<long long>(SingleInstance::maxMessageBytes / 1024));
        return 1;
    case SingleInstance::Claim::primary:
        break;
    }
    QObject::connect(&instance, &SingleInstance::callbackReceived, &SignIn::deliverCallback);

    QuitOnSignals quitOnSignals;
    TrayApp app;
    QObject::connect(&instance, &SingleInstance::toggleRequested, &app.panel(), &PanelController::toggle);
    if (!TrayItem::isAvailable())
        explainMissingTray();
    if (const auto offset = WaybarSignal::fromEnvironment(QProcessEnvironment::systemEnvironment())) {
        QObject::connect(&app.store(), &Store::snapshotSaved,
                         [offset = *offset] { WaybarSignal::send(offset); });
    }

    const int status = QApplication::exec();
    // A history write under way when the user quit is finished, not cut off.
    WriterThread::finish();
    return status;
}

// Every mode may have queued log lines or writes, the TrayApp's teardown included: at the end of
// main, after all of them, the writer thread finishes them.
struct FinishWritesAtExit {
    FinishWritesAtExit() = default;
    FinishWritesAtExit(const FinishWritesAtExit&) = delete;
    FinishWritesAtExit& operator=(const FinishWritesAtExit&) = delete;
    ~FinishWritesAtExit() { WriterThread::finish(); }
};

} // namespace

int main(int argc, char** argv)
{
    Memory::keepLargeBuffersMapped();
    const FinishWritesAtExit finishWrites;
    const LaunchMode mode = LaunchMode::fromArguments(argumentList(argc, argv));
    std::vector<char*> arguments = withoutCallbacks(argc, argv);
    // Read before anything opens a file, which a closed standard input would make the token.
    const std::optional<TokenInput> token =
        mode.kind == LaunchMode::Kind::withToken ? std::optional(readTokenFrom(STDIN_FILENO)) : std::nullopt;
    const std::vector<QByteArray> environment =
        mode.callbackUrl ? environmentNow() : std::vector<QByteArray>();

    if (mode.kind == LaunchMode::Kind::misuse) {
        std::fprintf(stderr, "tallywick: unknown option %s\n\n%s", qPrintable(printable(mode.unknownOption)),
                     qPrintable(LaunchMode::usage()));
        return 2;
    }
    if (mode.kind == LaunchMode::Kind::help) {
        std::fputs(qPrintable(LaunchMode::usage()), stdout);
        return 0;
    }
    if (mode.kind == LaunchMode::Kind::version) {
        std::printf("tallywick %s\n", Version::text);
        return 0;
    }
    // Qt takes its own options out of this copy; a fresh start gets `arguments` whole.
    std::vector<char*> qtArguments = arguments;
    int qtArgumentCount = int(qtArguments.size()) - 1;
    if (mode.kind == LaunchMode::Kind::headline) {
        // No display, keyring or network: a status bar may run this where none of them is.
        QCoreApplication app(qtArgumentCount, qtArguments.data());
        return Headline::run(mode.json);
    }
    if (mode.kind == LaunchMode::Kind::history) {
        // Like the headline: no display, keyring or network, and only reads the file.
        QCoreApplication app(qtArgumentCount, qtArguments.data());
        return HistoryExport::run(mode.exportFormat, mode.exportSince);
    }
    // Neither a snapshot nor --with-token needs a display; without any display (a server, an ssh
    // session) the instance still refreshes and says on stderr that there is no tray to show.
    const QProcessEnvironment systemEnvironment = QProcessEnvironment::systemEnvironment();
    const std::optional<QByteArray> platform = Platform::choose(mode.kind, systemEnvironment);
    // Qt aborts with a page of advice; one line says it.
    if (const QString missing = Platform::missingPlugin(platform, systemEnvironment); !missing.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(missing));
        return 1;
    }
    if (platform)
        qputenv("QT_QPA_PLATFORM", *platform);

    QApplication app(qtArgumentCount, qtArguments.data());
    QApplication::setApplicationName(QStringLiteral("Tallywick"));
    QApplication::setOrganizationName(QStringLiteral("Tallywick"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setDesktopFileName(QStringLiteral("tallywick"));
    Translations::apply(Settings::language());

    switch (mode.kind) {
    case LaunchMode::Kind::help:
    case LaunchMode::Kind::version:
    case LaunchMode::Kind::headline:
    case LaunchMode::Kind::history:
    case LaunchMode::Kind::misuse:
        break; // answered above
    case LaunchMode::Kind::snapshot:
        return PanelPicture::run(mode);
    case LaunchMode::Kind::withToken:
        return runWithToken(*token);
    case LaunchMode::Kind::instance:
        break;
    }
    return runInstance(mode, arguments, environment);
}
