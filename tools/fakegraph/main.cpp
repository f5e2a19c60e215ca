/*
 * Starts the fake server from the command line: it loads the scenario, checks the numeric options,
 * and only then creates the server, applies the optional faults and delay, and listens. Bad input
 * or a failed listen prints one line to stderr and exits with 1. On success the addresses go to
 * stdout and the event loop runs until the application quits.
 */
#include "FakeGraph.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fakegraph"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A fake Instagram and Facebook Graph API on 127.0.0.1, answering from a scenario file.\n"
        "Point Tallywick at it with the two environment lines it prints."));
    parser.addHelpOption();
    // FAKEGRAPH_SCENARIOS has to be a string literal set by the build, since it is joined to the
    // file name at compile time.
    const QCommandLineOption scenario({QStringLiteral("s"), QStringLiteral("scenario")},
                                      QStringLiteral("The scenario to serve (JSON)."), QStringLiteral("file"),
                                      QStringLiteral(FAKEGRAPH_SCENARIOS "/sample-40.json"));
    const QCommandLineOption port({QStringLiteral("p"), QStringLiteral("port")},
                                  QStringLiteral("The port to listen on; 0 picks a free one."),
                                  QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption delay({QStringLiteral("d"), QStringLiteral("delay")},
                                   QStringLiteral("Delay every answer by this many milliseconds."),
                                   QStringLiteral("ms"));
    const QCommandLineOption faultRate(
        QStringLiteral("fault-rate"),
        QStringLiteral("Fault mode: the share of answers (0 to 1) that go wrong: server errors, "
                       "OAuth errors, 429, connections closed mid-body, truncated, malformed or "
                       "wrongly shaped JSON, wrong member types, thousands of items, endless, slow "
                       "or trickling bodies, redirects to file:// or another host, and broken "
                       "pictures. See README.md for the kinds."),
        QStringLiteral("rate"));
    const QCommandLineOption faultSeed(QStringLiteral("fault-seed"),
                                       QStringLiteral("The seed of the fault mode's choices."),
                                       QStringLiteral("seed"), QStringLiteral("1"));
    const QCommandLineOption faultTimeout(
        QStringLiteral("fault-timeout"),
        QStringLiteral("The client's request timeout; \"timeout\" faults answer later than it."),
        QStringLiteral("ms"), QStringLiteral("60000"));
    parser.addOptions({scenario, port, delay, faultRate, faultSeed, faultTimeout});
    // Handles --help and unknown options by ending the process itself, so nothing below runs in
    // those cases.
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    QString error;
    const QJsonObject loaded = FakeGraph::loadScenario(parser.value(scenario), &error);
    // The error text, not the returned object, tells whether loading failed.
    if (!error.isEmpty()) {
        err << "fakegraph: " << parser.value(scenario) << ": " << error << Qt::endl;
        return 1;
    }
    bool portValid = false;
    const uint portNumber = parser.value(port).toUInt(&portValid);
    // The delay has no default, so its value is empty when the option is absent and wouldn't
    // convert. Validity then starts as true and toInt() gets no flag to clear, leaving a delay of
    // 0; "--delay abc" does clear it.
    bool delayValid = !parser.isSet(delay);
    const int delayMs = parser.value(delay).toInt(parser.isSet(delay) ? &delayValid : nullptr);
    // The range is checked while the port is still a full uint: the cast for listen() would turn
    // 65536 into 0, a free port.
    if (!portValid || portNumber > 65535 || !delayValid || delayMs < 0) {
        err << "fakegraph: the port must be 0 to 65535 and the delay a whole number of milliseconds"
            << Qt::endl;
        return 1;
    }

    bool rateValid = !parser.isSet(faultRate);
    const double rate = parser.value(faultRate).toDouble(parser.isSet(faultRate) ? &rateValid : nullptr);
    // Seed and timeout have defaults, so there is always text to convert, and a bad value is
    // refused even without --fault-rate.
    bool seedValid = false;
    const uint seed = parser.value(faultSeed).toUInt(&seedValid);
    bool timeoutValid = false;
    const int timeout = parser.value(faultTimeout).toInt(&timeoutValid);
    if (!rateValid || rate < 0 || rate > 1 || !seedValid || !timeoutValid || timeout < 0) {
        err << "fakegraph: the fault rate must be 0 to 1, the seed and the timeout whole numbers" << Qt::endl;
        return 1;
    }

    FakeGraph server(loaded);
    // Only --fault-rate turns fault mode on; a seed or timeout given alone has no effect.
    if (parser.isSet(faultRate))
        server.setFaults(seed, rate, timeout);
    if (parser.isSet(delay))
        server.setDelay(delayMs);
    if (!server.listen(quint16(portNumber))) {
        err << "fakegraph: cannot listen on 127.0.0.1:" << portNumber << Qt::endl;
        return 1;
    }
    // Printed after listen(), because port 0 has no real number before that. Qt::endl flushes, so
    // a script reading the pipe gets the lines before exec() blocks.
    out << "listening on " << server.url() << "\n"
        << "TALLYWICK_INSTAGRAM_GRAPH_URL=" << server.instagramURL() << "\n"
        << "TALLYWICK_FACEBOOK_GRAPH_URL=" << server.facebookURL() << Qt::endl;
    return app.exec();
}
