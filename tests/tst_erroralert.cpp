#include "graph/Demo.h"
#include "store/Store.h"
#include "support/FixedClock.h"
#include "support/MustRun.h"
#include "support/TestEnvironment.h"
#include "support/ViewFixture.h"
#include "support/XServer.h"
#include "views/ErrorOverlay.h"
#include "views/PanelView.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <algorithm>

// Whether a reader hears the error in the panel view, which needs windows that can be active (an X
// display) and Qt's accessibility on: the offscreen platform has neither.

namespace {

constexpr char kDisplayVariable[] = "TALLYWICK_ALERT_DISPLAY";
constexpr char kUnavailableVariable[] = "TALLYWICK_ALERT_UNAVAILABLE";

QAccessibleInterface* of(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

} // namespace

class ErrorAlertTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::requireIsolatedHome();
        if (qEnvironmentVariableIsSet(kUnavailableVariable))
            TALLYWICK_SKIP(qEnvironmentVariable(kUnavailableVariable));
        // The bridge turns on once it has found the accessibility bus.
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
    }

    // An error that showed while the window was inactive, which a reader did not heed, shows to
    // it again once the window is active; each error shows once.
    void errorShowsOnceTheWindowIsActive_data()
    {
        QTest::addColumn<bool>("beforeActive");
        QTest::addColumn<bool>("activeAgain");
        QTest::newRow("there before the window is active") << true << false;
        QTest::newRow("there before, the window active again") << true << true;
        QTest::newRow("appears in the active window") << false << false;
        QTest::newRow("appears, the window active again") << false << true;
    }

    void errorShowsOnceTheWindowIsActive()
    {
        QFETCH(bool, beforeActive);
        QFETCH(bool, activeAgain);
        TestSupport::FixedClock clock;
        Store store(/*autoload=*/false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        view.resize(view.sizeHint());
        QWidget elsewhere;
        elsewhere.resize(40, 40);
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        view.show();
        QVERIFY(!view.isActiveWindow());
        const auto activate = [&] {
            view.activateWindow();
            return QTest::qWaitForWindowActive(&view);
        };
        if (!beforeActive)
            QVERIFY(activate());

        s_heard.clear();
        QAccessible::installUpdateHandler(&ErrorAlertTest::hear);
        TestSupport::signInUnreachable(store);
        QVERIFY(view.errorOverlay()->isVisible());
        if (beforeActive)
            QVERIFY(activate());
        if (activeAgain) {
            elsewhere.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
            QVERIFY(activate());
        }
        view.setHovered(view.selectedTab().posts().value(1)); // the panel told anew
        QAccessible::installUpdateHandler(nullptr);

        QAccessibleInterface* overlay = of(view.errorOverlay());
        const auto heard = [&](QAccessible::Event type) {
            return std::count_if(s_heard.cbegin(), s_heard.cend(), [&](const Heard& event) {
                return event.type == type && event.interface == overlay && event.active;
            });
        };
        QCOMPARE(heard(QAccessible::ObjectShow), 1);
        QCOMPARE(heard(QAccessible::Alert), 1);
    }

private:
    // An event, and whether it came while its widget's window was active, when readers heed it.
    struct Heard {
        QAccessible::Event type;
        QAccessibleInterface* interface;
        bool active;
    };
    static inline QList<Heard> s_heard;
    static void hear(QAccessibleEvent* event)
    {
        QAccessibleInterface* iface = event->accessibleInterface();
        auto* widget = iface ? qobject_cast<QWidget*>(iface->object()) : nullptr;
        s_heard.append({event->type(), iface, widget && widget->isActiveWindow()});
    }
};

namespace {

int runOnOwnDisplay(int argc, char** argv)
{
    // Qt's accessibility is on only with an accessibility bus to tell.
    QProcess bus;
    const int code = TestSupport::rerunOnOwnDisplay(
        argc, argv, kDisplayVariable, kUnavailableVariable,
        [&bus](QProcessEnvironment& environment, bool started) {
            if (started)
                environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
            for (const char* path :
                 {"/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher"}) {
                if (bus.state() == QProcess::NotRunning && QFile::exists(QString::fromLatin1(path)))
                    bus.start(QString::fromLatin1(path), {QStringLiteral("--launch-immediately")});
            }
            if (!bus.waitForStarted(10000) && !environment.contains(QLatin1String(kUnavailableVariable)))
                environment.insert(
                    QLatin1String(kUnavailableVariable),
                    QStringLiteral("no at-spi-bus-launcher (scripts/install-deps.sh installs at-spi2-core)"));
        });
    bus.terminate();
    bus.waitForFinished();
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet(kDisplayVariable))
        return runOnOwnDisplay(argc, argv);
    QApplication application(argc, argv);
    ErrorAlertTest suite;
    return QTest::qExec(&suite, argc, argv);
}

#include "tst_erroralert.moc"
