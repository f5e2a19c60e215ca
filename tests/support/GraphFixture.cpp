#include "support/GraphFixture.h"

#include "FakeGraph.h"
#include "base/DiagnosticLog.h"
#include "graph/GraphRequests.h"
#include "graph/InstagramAPI.h"

#include <QFile>

namespace TestSupport {

QJsonObject route(const QString& host, const QString& path, const QJsonValue& body, int status)
{
    QJsonObject route{
        {QStringLiteral("host"), host}, {QStringLiteral("path"), path}, {QStringLiteral("status"), status}};
    route.insert(body.isString() ? QStringLiteral("text") : QStringLiteral("body"), body);
    return route;
}

bool serve(FakeGraph& graph)
{
    if (!graph.listen())
        return false;
    graph.exportEnvironment();
    return true;
}

void resetGraph(FakeGraph& graph)
{
    graph.clearRequests();
    DiagnosticLog::flush(); // a line still queued would land in the next test's log
    QFile::remove(DiagnosticLog::path());
}

IGAccount creatorAccount()
{
    return {InstagramAPI::instagramRoot(), QStringLiteral("me"), QStringLiteral("creator"),
            QStringLiteral("IGtoken")};
}

QStringList logEntries()
{
    DiagnosticLog::flush();
    QFile file(DiagnosticLog::path());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList entries;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        entries.append(line.section(QLatin1Char(' '), 1));
    return entries;
}

} // namespace TestSupport
