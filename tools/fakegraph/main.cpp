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
    const QCommandLineOption scenario({QStringLiteral("s"), QStringLiteral("scenario")},
                                      QStringLiteral("The scenario to serve (JSON)."), QStringLiteral("file"),
                                      QStringLiteral(FAKEGRAPH_SCENARIOS "/sample-40.json"));
    const QCommandLineOption port({QStringLiteral("p"), QStringLiteral("port")},
                                  QStringLiteral("The port to listen on; 0 picks a free one."),
                                  QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption delay({QStringLiteral("d"), QStringLiteral("delay")},
                                   QStringLiteral("Delay every answer by this many milliseconds."),
                                   QStringLiteral("ms"));
    parser.addOptions({scenario, port, delay});
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    QString error;
    const QJsonObject loaded = FakeGraph::loadScenario(parser.value(scenario), &error);
    if (!error.isEmpty()) {
        err << "fakegraph: " << parser.value(scenario) << ": " << error << Qt::endl;
        return 1;
    }
    bool portValid = false;
    const uint portNumber = parser.value(port).toUInt(&portValid);
    bool delayValid = !parser.isSet(delay);
    const int delayMs = parser.value(delay).toInt(parser.isSet(delay) ? &delayValid : nullptr);
    if (!portValid || portNumber > 65535 || !delayValid || delayMs < 0) {
        err << "fakegraph: the port must be 0 to 65535 and the delay a whole number of milliseconds"
            << Qt::endl;
        return 1;
    }

    FakeGraph server(loaded);
    if (parser.isSet(delay))
        server.setDelay(delayMs);
    if (!server.listen(quint16(portNumber))) {
        err << "fakegraph: cannot listen on 127.0.0.1:" << portNumber << Qt::endl;
        return 1;
    }
    out << "listening on " << server.url() << "\n"
        << "TALLYWICK_INSTAGRAM_GRAPH_URL=" << server.instagramURL() << "\n"
        << "TALLYWICK_FACEBOOK_GRAPH_URL=" << server.facebookURL() << Qt::endl;
    return app.exec();
}
