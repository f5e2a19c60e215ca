#include "app/Platform.h"
#include "app/TrayApp.h"
#include "desktop/DesktopServices.h"
#include "model/Demo.h"
#include "panel/NotchContainer.h"
#include "panel/NotchPanel.h"
#include "panel/PanelController.h"
#include "store/Store.h"
#include "support/Events.h"
#include "support/TestEnvironment.h"
#include "tray/TrayItem.h"
#include "views/PanelView.h"
#include "views/PostGrid.h"
#include "views/Tile.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace {

constexpr int kWaitMs = 5000;

// Open and at rest.
bool isOpen(TrayApp& app)
{
    return app.panel().window() && app.panel().window()->isVisible() && app.panel().state().expanded() &&
           app.panel().window()->content() && !app.panel().window()->content()->isAnimating();
}

bool isClosed(TrayApp& app)
{
    return !app.panel().window() || !app.panel().window()->isVisible();
}

PanelView* panelView(TrayApp& app)
{
    return qobject_cast<PanelView*>(app.panel().window()->content()->content());
}

QAction* menuAction(TrayApp& app, const QString& text)
{
    const QList<QAction*> actions = app.trayItem().menu()->actions();
    const auto found = std::find_if(actions.cbegin(), actions.cend(),
                                    [&](const QAction* action) { return action->text() == text; });
    return found == actions.cend() ? nullptr : *found;
}

} // namespace

class TestPanelController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestSupport::requireIsolatedHome(); }

    void topInset_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<qreal>("inset");

        QTest::newRow("no top bar") << QRect(0, 0, 1280, 800) << QRect(0, 0, 1280, 770) << 28.0;
        QTest::newRow("bar shorter than 24") << QRect(0, 0, 1280, 800) << QRect(0, 18, 1280, 782) << 28.0;
        QTest::newRow("bar of 32") << QRect(0, 0, 1280, 800) << QRect(0, 32, 1280, 768) << 36.0;
        QTest::newRow("second screen, bar of 27")
            << QRect(1280, 200, 1920, 1080) << QRect(1280, 227, 1920, 1053) << 31.0;
    }

    void topInset()
    {
        QFETCH(QRect, screen);
        QFETCH(QRect, available);
        QFETCH(qreal, inset);
        QCOMPARE(PanelController::topInset(screen, available), inset);
    }

    void panelFrame_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("frame");

        QTest::newRow("centred, 4 above the top")
            << QSizeF(388, 448) << QRect(0, 0, 1280, 800) << QRect(446, -4, 388, 448);
        QTest::newRow("fractional size rounds up")
            << QSizeF(387.2, 447.01) << QRect(0, 0, 1280, 800) << QRect(446, -4, 388, 448);
        QTest::newRow("half point rounds away from zero")
            << QSizeF(389, 448) << QRect(0, 0, 1280, 800) << QRect(446, -4, 389, 448);
        QTest::newRow("left of the primary screen")
            << QSizeF(389, 448) << QRect(-1280, 0, 1280, 800) << QRect(-835, -4, 389, 448);
        QTest::newRow("screen lower down")
            << QSizeF(388, 448) << QRect(0, 300, 1920, 1080) << QRect(766, 296, 388, 448);
    }

    void panelFrame()
    {
        QFETCH(QSizeF, size);
        QFETCH(QRect, screen);
        QFETCH(QRect, frame);
        QCOMPARE(PanelController::panelFrame(size, screen), frame);
    }

    void platformChoice_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QString>("platform");

        using K = LaunchMode::Kind;
        const QString none;
        QTest::newRow("X11") << int(K::instance) << QStringList{"DISPLAY=:0"} << none;
        QTest::newRow("Wayland with XWayland")
            << int(K::instance) << QStringList{"DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0"} << "xcb";
        QTest::newRow("Wayland, the user chose")
            << int(K::instance)
            << QStringList{"DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0", "QT_QPA_PLATFORM=wayland"} << none;
        QTest::newRow("Wayland without an X server")
            << int(K::instance) << QStringList{"WAYLAND_DISPLAY=wayland-0"} << none;
        QTest::newRow("no display") << int(K::instance) << QStringList{} << "offscreen";
        QTest::newRow("empty display") << int(K::instance) << QStringList{"DISPLAY="} << "offscreen";
        QTest::newRow("no display, the user chose")
            << int(K::instance) << QStringList{"QT_QPA_PLATFORM=vnc"} << none;
        QTest::newRow("snapshot under X11") << int(K::snapshot) << QStringList{"DISPLAY=:0"} << "offscreen";
        QTest::newRow("snapshot, even if the user chose")
            << int(K::snapshot) << QStringList{"DISPLAY=:0", "QT_QPA_PLATFORM=xcb"} << "offscreen";
        QTest::newRow("with-token on Wayland")
            << int(K::withToken) << QStringList{"WAYLAND_DISPLAY=wayland-0"} << "offscreen";
    }

    void platformChoice()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, variables);
        QFETCH(QString, platform);

        QProcessEnvironment environment;
        for (const QString& variable : variables)
            environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        const auto chosen = Platform::choose(LaunchMode::Kind(kind), environment);
        QCOMPARE(chosen.has_value(), !platform.isEmpty());
        if (chosen)
            QCOMPARE(QString::fromLatin1(*chosen), platform);
    }

    void escapeRunsCancelOnce()
    {
        NotchPanel panel;
        // Nothing set: nothing happens.
        QTest::keyClick(&panel, Qt::Key_Escape);

        int cancels = 0;
        panel.onCancel = [&] { ++cancels; };
        QTest::keyClick(&panel, Qt::Key_Escape);
        QCOMPARE(cancels, 1);
        // A held key repeats; that is still the one press.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), /*autorep=*/true);
        QCoreApplication::sendEvent(&panel, &repeat);
        QCOMPARE(cancels, 1);
        QTest::keyClick(&panel, Qt::Key_A);
        QCOMPARE(cancels, 1);
    }

    void placementAboveTheTopIsKept()
    {
        NotchPanel panel;
        const QRect proposed(100, -4, 388, 448);
        panel.place(proposed);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QCOMPARE(panel.geometry(), proposed);
    }

    void opensAtTheTopCentre()
    {
        TrayApp app;
        app.store().setTab(Store::Tab::trials);
        app.panel().toggle();

        NotchPanel* panel = app.panel().window();
        QVERIFY(panel);
        QVERIFY(panel->isVisible());
        // Collapsed when it shows, expanding one turn later.
        QVERIFY(!app.panel().state().expanded());
        QTRY_VERIFY_WITH_TIMEOUT(isOpen(app), kWaitMs);
        QCOMPARE(app.store().tab(), Store::Tab::posted);

        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QSize size = panel->content()->sizeHint();
        QCOMPARE(panel->geometry(), PanelController::panelFrame(size, screen));
        QCOMPARE(panel->geometry().top(), screen.top() - 4);
        QCOMPARE(panel->content()->topInset(),
                 PanelController::topInset(screen, QGuiApplication::primaryScreen()->availableGeometry()));
        QCOMPARE(panel->content()->notchWidth(), 190.0);
        QCOMPARE(size.width(), 364 + 24);
        QVERIFY(panelView(app));
    }

    void closesOnEscapeAndComesBackFresh()
    {
        TrayApp app;
        app.panel().toggle();
        QTRY_VERIFY_WITH_TIMEOUT(isOpen(app), kWaitMs);
        QPointer<PanelView> first = panelView(app);
        first->setShowSettings(true);
        app.store().setTab(Store::Tab::trials);

        QTest::keyClick(app.panel().window(), Qt::Key_Escape);
        QVERIFY(!app.panel().state().expanded());
        QVERIFY(app.panel().window()->isVisible()); // the close plays first
        QTRY_VERIFY_WITH_TIMEOUT(isClosed(app), kWaitMs);

        app.panel().toggle();
        QTRY_VERIFY_WITH_TIMEOUT(isOpen(app), kWaitMs);
        QVERIFY(!first); // the old content is gone
        QVERIFY(!panelView(app)->showSettings());
        QVERIFY(!panelView(app)->hovered());
        QCOMPARE(app.store().tab(), Store::Tab::posted);
    }

    void secondToggleCloses()
    {
        TrayApp app;
        app.panel().toggle();
        QTRY_VERIFY_WITH_TIMEOUT(isOpen(app), kWaitMs);
        app.panel().toggle();
        QVERIFY(!app.panel().state().expanded());
        QTRY_VERIFY_WITH_TIMEOUT(isClosed(app), kWaitMs);
    }

    void toggleWhileClosingReopens()
    {
        TrayApp app;
        app.panel().toggle();
        QTRY_VERIFY_WITH_TIMEOUT(isOpen(app), kWaitMs);
        app.panel().toggle();
        QElapsedTimer closing;
        closing.start();
        TestSupport::processPending();
        QVERIFY(!app.panel().state().expanded());
        app.panel().toggle();
        QTRY_VERIFY_WITH_TIMEOUT(isOpen(app), kWaitMs);
        // Well past the time the order-out was due, it is still there.
        QTest::qWait(int(std::max<qint64>(0, PanelController::hideDelayMs + 200 - closing.elapsed())));
        TestSupport::processPending();
        QVERIFY(isOpen(app));
    }

    void closesWhenAnotherWindowIsActivated()
    {
        TrayApp app;
        app.panel().toggle();
        QTRY_VERIFY_WITH_TIMEOUT(isOpen(app), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(app.panel().window()->isActiveWindow(), kWaitMs);

        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(!app.panel().state().expanded(), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(isClosed(app), kWaitMs);

        // Losing activation again while closed starts nothing.
        QSignalSpy changes(&app.panel().state(), &PanelState::expandedChanged);
        app.panel().window()->activateWindow();
        elsewhere.activateWindow();
        TestSupport::processPending();
        QCOMPARE(changes.size(), 0);
    }

    void traySettingsOpensTheSettingsPage()
    {
        TrayApp app;
        QAction* settings = menuAction(app, QStringLiteral("Settings…"));
        QVERIFY(settings);

        // Closed: it opens on the settings page.
        settings->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(isOpen(app), kWaitMs);
        QVERIFY(panelView(app)->showSettings());

        // Open on the posts: the same content turns to its settings.
        QTest::keyClick(app.panel().window(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(isClosed(app), kWaitMs);
        app.panel().toggle();
        QTRY_VERIFY_WITH_TIMEOUT(isOpen(app), kWaitMs);
        QPointer<PanelView> open = panelView(app);
        QVERIFY(!open->showSettings());
        settings->trigger();
        QVERIFY(isOpen(app));
        QCOMPARE(panelView(app), open.data());
        QVERIFY(open->showSettings());
    }

    // Where a click on the tray shows the menu, its first entry opens the panel; it never closes it.
    void trayMenuOpensThePanel()
    {
        TrayApp app;
        QAction* open = menuAction(app, QStringLiteral("Open Panel"));
        QVERIFY(open);
        QCOMPARE(app.trayItem().menu()->actions().first(), open);

        open->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(isOpen(app), kWaitMs);
        QPointer<PanelView> shown = panelView(app);
        open->trigger();
        TestSupport::processPending();
        QVERIFY(isOpen(app));
        QCOMPARE(panelView(app), shown.data());
    }

    // The tray's menu shows (a right click, or GNOME's answer to any click): the panel goes.
    void trayMenuClosesThePanel()
    {
        TrayApp app;
        app.panel().toggle();
        QTRY_VERIFY_WITH_TIMEOUT(isOpen(app), kWaitMs);
        app.trayItem().menu()->popup(QPoint(20, 20));
        QVERIFY(!app.panel().state().expanded());
        app.trayItem().menu()->close();
        QTRY_VERIFY_WITH_TIMEOUT(isClosed(app), kWaitMs);
    }

    void headlineFollowsThePosts()
    {
        TrayApp app;
        app.store().setPosts(Demo::posts());
        const auto headline = TrayItem::headline(app.store());
        QVERIFY(headline);
        QCOMPARE(app.trayItem().toolTip(), TrayItem::toolTip(headline));
        app.store().setPosts({});
        QCOMPARE(app.trayItem().toolTip(), QStringLiteral("Tallywick"));
    }

    // Where clicks elsewhere cannot be seen (here, offscreen) the browser that a post opens takes
    // the activation; that is no reason to close. Last: the opened link counts for a while.
    void aPostOpenedKeepsThePanelOpen()
    {
        QList<QUrl> opened;
        DesktopServices::setUrlOpener([&](const QUrl& url) {
            opened.append(url);
            return true;
        });
        const auto restore = qScopeGuard([] { DesktopServices::setUrlOpener({}); });
        TrayApp app;
        app.store().setPosts(Demo::posts());
        app.panel().toggle();
        QTRY_VERIFY_WITH_TIMEOUT(isOpen(app), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(app.panel().window()->isActiveWindow(), kWaitMs);

        const QList<Tile*> tiles = panelView(app)->grid()->tiles();
        QVERIFY(!tiles.isEmpty());
        QTest::mouseClick(tiles.first(), Qt::LeftButton);
        QCOMPARE(opened.size(), 1);

        QWidget browser;
        browser.show();
        browser.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(!app.panel().window()->isActiveWindow(), kWaitMs);
        TestSupport::processPending();
        QVERIFY(isOpen(app));
        // Escape and the status item still close it.
        app.panel().toggle();
        QTRY_VERIFY_WITH_TIMEOUT(isClosed(app), kWaitMs);
    }
};

QTEST_MAIN(TestPanelController)
#include "tst_panelcontroller.moc"
