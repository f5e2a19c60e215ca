#include "app/AppDelegate.h"
#include "app/NotchContainer.h"
#include "app/NotchPanel.h"
#include "app/Platform.h"
#include "app/TrayItem.h"
#include "model/Demo.h"
#include "store/Store.h"
#include "support/TestEnvironment.h"
#include "views/PanelView.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace {

constexpr int kWaitMs = 5000;

// Open and at rest.
bool isOpen(AppDelegate& delegate)
{
    return delegate.panel() && delegate.panel()->isVisible() && delegate.panelState().expanded() &&
           delegate.panel()->content() && !delegate.panel()->content()->isAnimating();
}

bool isClosed(AppDelegate& delegate)
{
    return !delegate.panel() || !delegate.panel()->isVisible();
}

PanelView* panelView(AppDelegate& delegate)
{
    return qobject_cast<PanelView*>(delegate.panel()->content()->content());
}

QAction* menuAction(AppDelegate& delegate, const QString& text)
{
    const QList<QAction*> actions = delegate.trayItem().menu()->actions();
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
        QCOMPARE(AppDelegate::topInset(screen, available), inset);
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
        QCOMPARE(AppDelegate::panelFrame(size, screen), frame);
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
        AppDelegate delegate;
        delegate.store().setTab(Store::Tab::trials);
        delegate.togglePanel();

        NotchPanel* panel = delegate.panel();
        QVERIFY(panel);
        QVERIFY(panel->isVisible());
        // Collapsed when it shows, expanding one turn later.
        QVERIFY(!delegate.panelState().expanded());
        QTRY_VERIFY_WITH_TIMEOUT(isOpen(delegate), kWaitMs);
        QCOMPARE(delegate.store().tab(), Store::Tab::posted);

        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QSize size = panel->content()->sizeHint();
        QCOMPARE(panel->geometry(), AppDelegate::panelFrame(size, screen));
        QCOMPARE(panel->geometry().top(), screen.top() - 4);
        QCOMPARE(panel->content()->topInset(),
                 AppDelegate::topInset(screen, QGuiApplication::primaryScreen()->availableGeometry()));
        QCOMPARE(panel->content()->notchWidth(), 190.0);
        QCOMPARE(size.width(), 364 + 24);
        QVERIFY(panelView(delegate));
    }

    void closesOnEscapeAndComesBackFresh()
    {
        AppDelegate delegate;
        delegate.togglePanel();
        QTRY_VERIFY_WITH_TIMEOUT(isOpen(delegate), kWaitMs);
        QPointer<PanelView> first = panelView(delegate);
        first->setShowSettings(true);
        delegate.store().setTab(Store::Tab::trials);

        QTest::keyClick(delegate.panel(), Qt::Key_Escape);
        QVERIFY(!delegate.panelState().expanded());
        QVERIFY(delegate.panel()->isVisible()); // the close plays first
        QTRY_VERIFY_WITH_TIMEOUT(isClosed(delegate), kWaitMs);

        delegate.togglePanel();
        QTRY_VERIFY_WITH_TIMEOUT(isOpen(delegate), kWaitMs);
        QVERIFY(!first); // the old content is gone
        QVERIFY(!panelView(delegate)->showSettings());
        QVERIFY(!panelView(delegate)->hovered());
        QCOMPARE(delegate.store().tab(), Store::Tab::posted);
    }

    void secondToggleCloses()
    {
        AppDelegate delegate;
        delegate.togglePanel();
        QTRY_VERIFY_WITH_TIMEOUT(isOpen(delegate), kWaitMs);
        delegate.togglePanel();
        QVERIFY(!delegate.panelState().expanded());
        QTRY_VERIFY_WITH_TIMEOUT(isClosed(delegate), kWaitMs);
    }

    void toggleWhileClosingReopens()
    {
        AppDelegate delegate;
        delegate.togglePanel();
        QTRY_VERIFY_WITH_TIMEOUT(isOpen(delegate), kWaitMs);
        delegate.togglePanel();
        QTest::qWait(100);
        delegate.togglePanel();
        QTRY_VERIFY_WITH_TIMEOUT(isOpen(delegate), kWaitMs);
        // Well past the pending order-out, it is still there.
        QTest::qWait(AppDelegate::orderOutDelayMs + 200);
        QVERIFY(isOpen(delegate));
    }

    void closesWhenAnotherWindowIsActivated()
    {
        AppDelegate delegate;
        delegate.togglePanel();
        QTRY_VERIFY_WITH_TIMEOUT(isOpen(delegate), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(delegate.panel()->isActiveWindow(), kWaitMs);

        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(!delegate.panelState().expanded(), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(isClosed(delegate), kWaitMs);

        // Losing activation again while closed starts nothing.
        QSignalSpy changes(&delegate.panelState(), &PanelState::expandedChanged);
        delegate.panel()->activateWindow();
        elsewhere.activateWindow();
        QTest::qWait(100);
        QCOMPARE(changes.size(), 0);
    }

    void traySettingsOpensTheSettingsPage()
    {
        AppDelegate delegate;
        QAction* settings = menuAction(delegate, QStringLiteral("Settings…"));
        QVERIFY(settings);

        // Closed: it opens on the settings page.
        settings->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(isOpen(delegate), kWaitMs);
        QVERIFY(panelView(delegate)->showSettings());

        // Open on the posts: the same content turns to its settings.
        QTest::keyClick(delegate.panel(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(isClosed(delegate), kWaitMs);
        delegate.togglePanel();
        QTRY_VERIFY_WITH_TIMEOUT(isOpen(delegate), kWaitMs);
        QPointer<PanelView> open = panelView(delegate);
        QVERIFY(!open->showSettings());
        settings->trigger();
        QVERIFY(isOpen(delegate));
        QCOMPARE(panelView(delegate), open.data());
        QVERIFY(open->showSettings());
    }

    // Where a click on the tray shows the menu, its first entry opens the panel; it never closes it.
    void trayMenuOpensThePanel()
    {
        AppDelegate delegate;
        QAction* open = menuAction(delegate, QStringLiteral("Open Panel"));
        QVERIFY(open);
        QCOMPARE(delegate.trayItem().menu()->actions().first(), open);

        open->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(isOpen(delegate), kWaitMs);
        QPointer<PanelView> shown = panelView(delegate);
        open->trigger();
        QTest::qWait(100);
        QVERIFY(isOpen(delegate));
        QCOMPARE(panelView(delegate), shown.data());
    }

    void headlineFollowsThePosts()
    {
        AppDelegate delegate;
        delegate.store().setPosts(Demo::posts());
        const auto headline = TrayItem::headline(delegate.store());
        QVERIFY(headline);
        QCOMPARE(delegate.trayItem().toolTip(), TrayItem::toolTip(headline));
        delegate.store().setPosts({});
        QCOMPARE(delegate.trayItem().toolTip(), QStringLiteral("Tallywick"));
    }
};

QTEST_MAIN(TestPanelController)
#include "tst_panelcontroller.moc"
