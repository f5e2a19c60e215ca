// The XEmbed icon in a real tray: trayer on a private Xvfb, the icon in this process. The suite
// starts the display, then runs itself again on it, since Qt connects to X when the application
// object is made.
#include "desktop/X11.h"
#include "support/MustRun.h"
#include "support/Processes.h"
#include "support/TestEnvironment.h"
#include "support/Timers.h"
#include "support/XServer.h"
#include "tray/TrayItem.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kWaitMs = 20000;
constexpr char kDisplayVariable[] = "TALLYWICK_TRAY_DISPLAY";
constexpr char kUnavailableVariable[] = "TALLYWICK_TRAY_UNAVAILABLE";

using Shade = TrayItem::Shade;

} // namespace

class TestTrayColours : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::requireIsolatedHome();
        if (qEnvironmentVariableIsSet(kUnavailableVariable))
            TALLYWICK_SKIP(qEnvironmentVariable(kUnavailableVariable));
        if (QStandardPaths::findExecutable(QStringLiteral("trayer")).isEmpty())
            TALLYWICK_SKIP("trayer is not installed (scripts/install-deps.sh installs it)");
        QVERIFY(X11::connection());
        QVERIFY2(startTrayer(), "trayer's tray never came");
        m_tray = std::make_unique<TrayItem>();
        QVERIFY(!m_tray->usesStatusNotifier());
        // trayer paints a light grey behind its icons.
        QTRY_VERIFY_WITH_TIMEOUT(m_tray->geometry().isValid(), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_tray->shade(), Shade::dark, kWaitMs);
    }

    void cleanupTestCase()
    {
        m_tray.reset();
        TestSupport::stopProcess(m_trayer.get());
    }

    void cleanup()
    {
        if (m_tray)
            setTrayColours({});
    }

    // The tray's foreground, set on its manager window, turns the bars at once: from the
    // property's own change, with no timer in the tray item at any point.
    void foregroundRetintsTheIcon_data()
    {
        QTest::addColumn<QList<uint32_t>>("colours");
        QTest::addColumn<Shade>("shade");
        // Foreground, then error, warning and success colours, 16 bits a channel.
        const QList<uint32_t> rest{65535, 0, 0, 65535, 65535, 0, 0, 65535, 0};
        QTest::newRow("white text") << QList<uint32_t>{65535, 65535, 65535} + rest << Shade::light;
        QTest::newRow("black text") << QList<uint32_t>{0, 0, 0} + rest << Shade::dark;
        QTest::newRow("light grey text") << QList<uint32_t>{0xd000, 0xd000, 0xd000} + rest << Shade::light;
        QTest::newRow("dark blue text") << QList<uint32_t>{0x1000, 0x2000, 0x6000} + rest << Shade::dark;
        // Only the foreground there: the rest is not read.
        QTest::newRow("foreground alone") << QList<uint32_t>{65535, 65535, 65535} << Shade::light;
    }

    void foregroundRetintsTheIcon()
    {
        QFETCH(QList<uint32_t>, colours);
        QFETCH(Shade, shade);
        QVERIFY(m_tray);
        // From the other shade first, so that the row's own change is what turns it.
        const bool light = shade == Shade::light;
        const uint32_t opposite = light ? 0 : 65535;
        QVERIFY(setTrayColours({opposite, opposite, opposite}));
        QTRY_COMPARE_WITH_TIMEOUT(m_tray->shade(), light ? Shade::dark : Shade::light, kWaitMs);
        QCOMPARE(TestSupport::runningTimers(m_tray.get()), QStringList());

        QVERIFY(setTrayColours(colours));
        QTRY_COMPARE_WITH_TIMEOUT(m_tray->shade(), shade, kWaitMs);
        QCOMPARE(TestSupport::runningTimers(m_tray.get()), QStringList());
    }

    // Without the property the tray's background decides again; junk in it names no foreground.
    void withoutAForegroundTheBackgroundDecides_data()
    {
        QTest::addColumn<bool>("junk");
        QTest::newRow("removed") << false;
        QTest::newRow("too short") << true;
    }

    void withoutAForegroundTheBackgroundDecides()
    {
        QFETCH(bool, junk);
        QVERIFY(m_tray);
        QVERIFY(setTrayColours({65535, 65535, 65535}));
        QTRY_COMPARE_WITH_TIMEOUT(m_tray->shade(), Shade::light, kWaitMs);
        QVERIFY(setTrayColours(junk ? QList<uint32_t>{65535, 65535} : QList<uint32_t>{}));
        QTRY_COMPARE_WITH_TIMEOUT(m_tray->shade(), Shade::dark, kWaitMs);
    }

    // Idle in the tray, nothing in the item runs a timer: nothing wakes the process.
    void noTimerWhileIdle()
    {
        QVERIFY(m_tray);
        QTRY_COMPARE_WITH_TIMEOUT(m_tray->shade(), Shade::dark, kWaitMs);
        QCOMPARE(TestSupport::runningTimers(m_tray.get()), QStringList());
        QCOMPARE(m_tray->findChildren<QTimer*>().size(), 0);
    }

    // A tray that restarts is a new manager window: its colours are followed from then on.
    void aNewTrayIsFollowed()
    {
        QVERIFY(m_tray);
        QVERIFY(setTrayColours({65535, 65535, 65535}));
        QTRY_COMPARE_WITH_TIMEOUT(m_tray->shade(), Shade::light, kWaitMs);
        QVERIFY2(startTrayer(), "trayer's tray never came back");
        // The new tray names no foreground: its grey decides.
        QTRY_COMPARE_WITH_TIMEOUT(m_tray->shade(), Shade::dark, kWaitMs);
        QVERIFY(setTrayColours({65535, 65535, 65535}));
        QTRY_COMPARE_WITH_TIMEOUT(m_tray->shade(), Shade::light, kWaitMs);
        QCOMPARE(TestSupport::runningTimers(m_tray.get()), QStringList());
    }

private:
    static xcb_atom_t intern(xcb_connection_t* connection, const char* name)
    {
        return X11::atom(connection, name);
    }

    // The tray manager's window, asked on a connection of the test's own.
    static xcb_window_t manager()
    {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        xcb_window_t owner = XCB_WINDOW_NONE;
        if (xcb_connection_has_error(connection) == 0) {
            xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
                connection, xcb_get_selection_owner(connection, intern(connection, "_NET_SYSTEM_TRAY_S0")),
                nullptr);
            owner = reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
            std::free(reply);
        }
        xcb_disconnect(connection);
        return owner;
    }

    // (Re)starts trayer, and waits for it to own the tray selection. The server may hand the new
    // tray the window id of the old one: the selection's owner going away first is what tells.
    bool startTrayer()
    {
        if (m_trayer)
            TestSupport::stopProcess(m_trayer.get());
        QDeadlineTimer gone(kWaitMs);
        while (manager() != XCB_WINDOW_NONE && !gone.hasExpired())
            QTest::qWait(50);
        m_trayer = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // trayer is a GTK program: its accessibility bridge can stall waiting for a bus.
        environment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
        m_trayer->setProcessEnvironment(environment);
        m_trayer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_trayer->setStandardOutputFile(QProcess::nullDevice());
        m_trayer->start(QStringLiteral("trayer"),
                        {"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "24"});
        if (!m_trayer->waitForStarted(5000))
            return false;
        QDeadlineTimer deadline(kWaitMs);
        while (!deadline.hasExpired()) {
            if (manager() != XCB_WINDOW_NONE)
                return true;
            QTest::qWait(50);
        }
        return false;
    }

    // Sets _NET_SYSTEM_TRAY_COLORS on the tray's manager window as a tray would, from a connection
    // of its own; removes it when empty.
    static bool setTrayColours(const QList<uint32_t>& colours)
    {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        bool done = false;
        const xcb_window_t owner = manager();
        if (xcb_connection_has_error(connection) == 0 && owner != XCB_WINDOW_NONE) {
            const xcb_atom_t property = intern(connection, "_NET_SYSTEM_TRAY_COLORS");
            // Checked: the answer says the server has done it before the connection closes.
            const xcb_void_cookie_t cookie =
                colours.isEmpty()
                    ? xcb_delete_property_checked(connection, owner, property)
                    : xcb_change_property_checked(connection, XCB_PROP_MODE_REPLACE, owner, property,
                                                  XCB_ATOM_CARDINAL, 32, uint32_t(colours.size()),
                                                  colours.constData());
            xcb_generic_error_t* error = xcb_request_check(connection, cookie);
            done = error == nullptr;
            std::free(error);
        }
        xcb_disconnect(connection);
        return done;
    }

    std::unique_ptr<QProcess> m_trayer;
    std::unique_ptr<TrayItem> m_tray;
};

int main(int argc, char** argv)
{
    // The first run: a display of its own, then the suite again on it.
    if (!qEnvironmentVariableIsSet(kDisplayVariable))
        return TestSupport::rerunOnOwnDisplay(argc, argv, kDisplayVariable, kUnavailableVariable);
    QApplication application(argc, argv);
    TestTrayColours suite;
    return QTest::qExec(&suite, argc, argv);
}

#include "tst_traycolours.moc"
