#include "app/Headline.h"
#include "app/LaunchMode.h"
#include "app/Platform.h"
#include "app/SnapshotRendering.h"
#include "app/TrayApp.h"
#include "app/WithToken.h"
#include "desktop/Logging.h"
#include "desktop/QuitOnSignals.h"
#include "desktop/SingleInstance.h"
#include "desktop/WaybarSignal.h"
#include "panel/PanelController.h"
#include "signin/SignIn.h"
#include "store/Store.h"
#include "tray/TrayItem.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

QStringList argumentList(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

void explainMissingTray()
{
    qCInfo(lcApp).noquote()
        << "No system tray found, so Tallywick shows no tray icon; it keeps running and refreshing. "
           "To open its panel, turn on a tray extension (on GNOME: AppIndicator support), or bind the "
           "command `tallywick` to a keyboard shortcut: running it again toggles the panel.";
}

// The tray application: one per user, so a later start only hands its request over.
int runInstance(const LaunchMode& mode)
{
    SingleInstance instance;
    switch (instance.claim(mode.callbackUrl)) {
    case SingleInstance::Claim::handedOff:
        return 0;
    case SingleInstance::Claim::failed:
        return 1;
    case SingleInstance::Claim::primary:
        break;
    }
    QObject::connect(&instance, &SingleInstance::callbackReceived, &SignIn::deliverCallback);
    if (mode.callbackUrl)
        SignIn::deliverCallback(*mode.callbackUrl); // no sign-in waits in a fresh start: dropped

    QuitOnSignals quitOnSignals;
    TrayApp app;
    QObject::connect(&instance, &SingleInstance::toggleRequested, &app.panel(), &PanelController::toggle);
    if (!TrayItem::isAvailable())
        explainMissingTray();
    if (const auto offset = WaybarSignal::fromEnvironment(QProcessEnvironment::systemEnvironment())) {
        QObject::connect(&app.store(), &Store::snapshotSaved, [offset = *offset] {
            WaybarSignal::send(offset);
        });
    }

    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
    const LaunchMode mode = LaunchMode::fromArguments(argumentList(argc, argv));
    if (mode.kind == LaunchMode::Kind::help) {
        std::fputs(qPrintable(LaunchMode::usage()), stdout);
        return 0;
    }
    if (mode.kind == LaunchMode::Kind::version) {
        std::printf("tallywick %s\n", TALLYWICK_VERSION);
        return 0;
    }
    if (mode.kind == LaunchMode::Kind::headline) {
        // No display, keyring or network: a status bar may run this where none of them is.
        QCoreApplication app(argc, argv);
        return Headline::run(mode.json);
    }
    // Neither a snapshot nor --with-token needs a display; without any display (a server, an ssh
    // session) the instance still refreshes and says on stderr that there is no tray to show.
    if (const auto platform = Platform::choose(mode.kind, QProcessEnvironment::systemEnvironment()))
        qputenv("QT_QPA_PLATFORM", *platform);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallywick"));
    QApplication::setOrganizationName(QStringLiteral("Tallywick"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setDesktopFileName(QStringLiteral("tallywick"));

    switch (mode.kind) {
    case LaunchMode::Kind::help:
    case LaunchMode::Kind::version:
    case LaunchMode::Kind::headline:
        break; // answered above
    case LaunchMode::Kind::snapshot:
        return SnapshotRendering::run(mode);
    case LaunchMode::Kind::withToken: {
        QFile input;
        input.open(stdin, QIODevice::ReadOnly);
        return runWithToken(input);
    }
    case LaunchMode::Kind::instance:
        break;
    }
    return runInstance(mode);
}
