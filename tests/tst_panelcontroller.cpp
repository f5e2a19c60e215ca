#include "app/Platform.h"
#include "app/TrayApp.h"
#include "desktop/Settings.h"
#include "model/Demo.h"
#include "panel/NotchContainer.h"
#include "panel/NotchPanel.h"
#include "panel/PanelController.h"
#include "store/Store.h"
#include "support/Events.h"
#include "support/TestEnvironment.h"
#include "tray/TrayItem.h"
#include "views/CapsuleButton.h"
#include "views/LinkButton.h"
#include "views/PanelView.h"
#include "views/PushButton.h"
#include "views/SettingsView.h"
#include "views/TextSizeChoice.h"
#include "views/Theme.h"
#include "views/TopBar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLoggingCategory>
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

// A key as the user types it: to whatever has the focus, or to an open menu.
void press(Qt::Key key)
{
    QTest::keyClick(static_cast<QWidget*>(nullptr), key);
}

// Opens the panel and waits until it has the keys.
PanelView* openWithKeys(TrayApp& app)
{
    app.panel().toggle();
    if (!QTest::qWaitFor([&] { return isOpen(app) && app.panel().window()->isActiveWindow(); }, kWaitMs))
        return nullptr;
    return panelView(app);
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

    // Every toggle logs a line, but at debug level: nothing on stderr unless asked for.
    void theToggleLineIsDebugOnly()
    {
        static QStringList messages;
        messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { messages.append(text); });
        const auto restore = qScopeGuard([previous] {
            qInstallMessageHandler(previous);
            QLoggingCategory::setFilterRules(QString());
        });
        TrayApp app;
        app.panel().toggle();
        app.panel().toggle();
        QVERIFY2(!messages.contains(QStringLiteral("panel toggle requested")),
                 qPrintable(messages.join('\n')));

        QLoggingCategory::setFilterRules(QStringLiteral("tallywick.panel.debug=true"));
        app.panel().toggle();
        QVERIFY(messages.contains(QStringLiteral("panel toggle requested")));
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

    // Once open, the panel has the keys: the first Tab lands on ···.
    void theOpenPanelTakesTheKeys()
    {
        TrayApp app;
        PanelView* view = openWithKeys(app);
        QVERIFY(view);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), view, kWaitMs);
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), view->topBar()->menuButton());
    }

    // Escape closes the menu, then the settings, then the panel: one at a time.
    void escapeClosesOneThingAtATime()
    {
        TrayApp app;
        PanelView* view = openWithKeys(app);
        QVERIFY(view);
        QMenu* menu = view->topBar()->menu();
        press(Qt::Key_Menu);
        QTRY_VERIFY(menu->isVisible());
        press(Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());
        QVERIFY(app.panel().state().expanded());

        view->setShowSettings(true);
        press(Qt::Key_Escape);
        QVERIFY(!view->showSettings());
        QVERIFY(app.panel().state().expanded());

        press(Qt::Key_Escape);
        QVERIFY(!app.panel().state().expanded());
        QTRY_VERIFY_WITH_TIMEOUT(isClosed(app), kWaitMs);
    }

    // A pasted token survives an Escape: the first one only leaves the field.
    void escapeInTheTokenFieldOnlyLeavesIt()
    {
        TrayApp app;
        PanelView* view = openWithKeys(app);
        QVERIFY(view);
        view->setShowSettings(true);
        SettingsView* settings = view->settingsView();
        settings->tokenOptionButton()->click();
        QLineEdit* field = settings->tokenField();
        QCOMPARE(QApplication::focusWidget(), field);
        QTest::keyClicks(field, QStringLiteral("IGQVJ pasted"));

        press(Qt::Key_Escape);
        QVERIFY(app.panel().state().expanded());
        QCOMPARE(view->settingsView(), settings);
        QCOMPARE(field->text(), QStringLiteral("IGQVJ pasted"));
        QCOMPARE(QApplication::focusWidget(), settings->saveTokenButton());

        press(Qt::Key_Escape);
        QVERIFY(!view->showSettings());
        QVERIFY(app.panel().state().expanded());

        // An empty field is no reason to stay.
        view->setShowSettings(true);
        view->settingsView()->tokenOptionButton()->click();
        QCOMPARE(QApplication::focusWidget(), view->settingsView()->tokenField());
        press(Qt::Key_Escape);
        QVERIFY(!view->showSettings());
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

    // A new text size takes effect at once: the open panel is built again, still on its settings.
    void aNewTextSizeRebuildsTheOpenPanel()
    {
        TrayApp app;
        app.panel().showSettings();
        QTRY_VERIFY_WITH_TIMEOUT(isOpen(app), kWaitMs);
        QPointer<PanelView> before = panelView(app);
        QCOMPARE(before->sizeHint().width(), 364);
        const int standardWidth = app.panel().window()->width();

        QTest::mouseClick(before->settingsView()->textSizeChoice()->button(Theme::TextSize::large),
                          Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(before.isNull(), kWaitMs);
        PanelView* after = panelView(app);
        QVERIFY(after->showSettings());
        QCOMPARE(after->sizeHint().width(), 455);
        QTRY_COMPARE_WITH_TIMEOUT(app.panel().window()->width(), standardWidth + 455 - 364, kWaitMs);
        QCOMPARE(Settings::textSize(), Settings::TextSize::large);

        // Back to the default for the other tests, through the same control.
        QTest::mouseClick(after->settingsView()->textSizeChoice()->button(Theme::TextSize::standard),
                          Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(app.panel().window()->width(), standardWidth, kWaitMs);
        QCOMPARE(Theme::textSize(), Theme::TextSize::standard);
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
};

QTEST_MAIN(TestPanelController)
#include "tst_panelcontroller.moc"
