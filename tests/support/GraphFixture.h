#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

class FakeGraph;
struct IGAccount;

// Small pieces shared by the suites that talk to the fake Graph API.
namespace TestSupport {

// A scenario route: the answer of the fake Graph API at one host's path.
QJsonObject route(const QString& host, const QString& path, const QJsonValue& body, int status = 200);

// Listens on 127.0.0.1 and points the Graph API client at `graph`.
bool serve(FakeGraph& graph);
// A clean slate between test functions: no recorded requests, no diagnostic log.
void resetGraph(FakeGraph& graph);

// A creator account on the Instagram root ("me", token "IGtoken"), as resolution would give.
IGAccount creatorAccount();

// The diagnostic log's entries without their timestamps; empty when there is no log.
QStringList logEntries();

} // namespace TestSupport
