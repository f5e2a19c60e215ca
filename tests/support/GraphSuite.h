#pragma once

#include "graph/IGAccount.h"

#include "FakeGraph.h"

#include <QObject>

namespace TestSupport {

// The base of suites that ask the fake Graph API as the creator account: one server for the
// suite, a clean slate (no recorded requests, no diagnostic log) before each test.
class GraphSuite : public QObject {
    Q_OBJECT

protected:
    FakeGraph m_graph;
    IGAccount m_account;

private Q_SLOTS:
    void initTestCase();
    void init();
};

} // namespace TestSupport
