#include "relay/Relay.h"

#include "base/QuitOnSignals.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSslConfiguration>

#include <sys/resource.h>

namespace {

// Every open connection holds a descriptor: take all the system allows this process.
void raiseDescriptorLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tallywick-relay"));
    qSetMessagePattern(
        QStringLiteral("%{if-warning}warning: %{endif}%{if-critical}error: %{endif}%{message}"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The sign-in relay of Tallywick: runs Instagram's authorisation for the app and hands the\n"
        "token back through a tallywick: link. Settings come from the environment (TALLYWICK_RELAY_*)\n"
        "and from an optional file that only its owner may read."));
    parser.addHelpOption();
    const QCommandLineOption config({QStringLiteral("c"), QStringLiteral("config")},
                                    QStringLiteral("KEY=value settings, readable by this user alone."),
                                    QStringLiteral("file"));
    parser.addOption(config);
    parser.process(app);

    QString error;
    std::optional<RelayConfig> settings = RelayConfig::load(parser.value(config), &error);
    if (!settings) {
        qCCritical(lcRelay).noquote() << error;
        return 1;
    }
    if (!settings->extraCertificates.isEmpty()) {
        QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
        trusting.addCaCertificates(settings->extraCertificates);
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    raiseDescriptorLimit();
    Relay relay(std::move(*settings));
    if (!relay.listen()) {
        qCCritical(lcRelay).noquote() << "cannot listen on the configured addresses and ports";
        return 1;
    }
    if (relay.metricsPort() != 0)
        qCInfo(lcRelay).noquote() << "metrics on port" << relay.metricsPort();
    qCInfo(lcRelay).noquote() << "listening on port" << relay.port();
    const QuitOnSignals quitOnSignals;
    return app.exec();
}
