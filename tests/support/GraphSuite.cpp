#include "support/GraphSuite.h"

#include "support/GraphFixture.h"
#include "support/TestEnvironment.h"

#include <QTest>

namespace TestSupport {

void GraphSuite::initTestCase()
{
    requireIsolatedHome();
    QVERIFY(serve(m_graph));
    m_account = creatorAccount();
}

void GraphSuite::init()
{
    resetGraph(m_graph);
}

} // namespace TestSupport
