#include "FakeGraph.h"
#include "app/Platform.h"
#include "app/TrayApp.h"
#include "base/Settings.h"
#include "desktop/DesktopServices.h"
#include "desktop/Keychain.h"
#include "graph/Demo.h"
#include "panel/NotchContainer.h"
#include "panel/NotchPanel.h"
#include "panel/PanelController.h"
#include "panel/Sway.h"
#include "store/Store.h"
#include "support/Async.h"
#include "support/DrivenClock.h"
#include "support/Events.h"
#include "support/FakeSway.h"
#include "support/GraphFixture.h"
#include "support/Posts.h"
#include "support/TestEnvironment.h"
#include "thumbnails/Thumbnails.h"
#include "tray/TrayItem.h"
#include "views/CapsuleButton.h"
#include "views/FocusRing.h"
#include "views/Hero.h"
#include "views/LinkButton.h"
#include "views/PanelView.h"
#include "views/PostGrid.h"
#include "views/PushButton.h"
#include "views/SettingsView.h"
#include "views/TextSizeChoice.h"
#include "views/Theme.h"
#include "views/Tile.h"
#include "views/TopBar.h"

#include "views/SummaryBar.h"
#include "views/TabBar.h"
#include <QApplication>

#include <QDir>
#include <QGuiApplication>
#include <QJsonDocument>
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
#include <memory>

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

QProcessEnvironment environmentOf(const QStringList& variables)
{
    QProcessEnvironment environment;
    for (const QString& variable : variables)
        environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    return environment;
}

QAction* menuAction(TrayApp& app, const QString& text)
{
    const QList<QAction*> actions = app.trayItem().menu()->actions();
    const auto found = std::find_if(actions.cbegin(), actions.cend(),
                                    [&](const QAction* action) { return action->text() == text; });
    return found == actions.cend() ? nullptr : *found;
}

using TestSupport::kSwayOutputs;
using TestSupport::kSwayWorkspaces;

} // namespace

Q_DECLARE_METATYPE(NotchShape::Edge)

class TestPanelController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::requireIsolatedHome();
        // A relay, so the settings offer the browser's sign-in and the token as an option.
        qputenv("TALLYWICK_RELAY_URL", "http://127.0.0.1:9/relay");
    }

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
        QTest::addColumn<QRect>("available");
        QTest::addColumn<NotchShape::Edge>("edge");
        QTest::addColumn<QRect>("frame");

        const auto top = NotchShape::Edge::top;
        const QRect whole(0, 0, 1280, 800);
        QTest::newRow("centred, 4 above the top")
            << QSizeF(388, 448) << whole << whole << top << QRect(446, -4, 388, 448);
        QTest::newRow("fractional size rounds up")
            << QSizeF(387.2, 447.01) << whole << whole << top << QRect(446, -4, 388, 448);
        QTest::newRow("half point rounds away from zero")
            << QSizeF(389, 448) << whole << whole << top << QRect(446, -4, 389, 448);
        QTest::newRow("left of the primary screen")
            << QSizeF(389, 448) << QRect(-1280, 0, 1280, 800) << QRect(-1280, 0, 1280, 800) << top
            << QRect(-835, -4, 389, 448);
        QTest::newRow("screen lower down") << QSizeF(388, 448) << QRect(0, 300, 1920, 1080)
                                           << QRect(0, 300, 1920, 1080) << top << QRect(766, 296, 388, 448);
        QTest::newRow("a bar at the bottom does not move it")
            << QSizeF(388, 448) << whole << QRect(0, 0, 1280, 760) << top << QRect(446, -4, 388, 448);

        // From the bottom: the bottom edge on the available area's, centred on the screen.
        const auto bottom = NotchShape::Edge::bottom;
        QTest::newRow("from a bottom bar of 40")
            << QSizeF(388, 448) << whole << QRect(0, 0, 1280, 760) << bottom << QRect(446, 312, 388, 448);
        QTest::newRow("from the bottom, no bar")
            << QSizeF(388, 448) << whole << whole << bottom << QRect(446, 352, 388, 448);
        QTest::newRow("from the bottom, dock on the left")
            << QSizeF(388, 448) << whole << QRect(64, 0, 1216, 760) << bottom << QRect(446, 312, 388, 448);
        QTest::newRow("from the bottom of a second screen")
            << QSizeF(388, 448) << QRect(1280, 200, 1920, 1080) << QRect(1280, 200, 1920, 1044) << bottom
            << QRect(2046, 796, 388, 448);
    }

    void panelFrame()
    {
        QFETCH(QSizeF, size);
        QFETCH(QRect, screen);
        QFETCH(QRect, available);
        QFETCH(NotchShape::Edge, edge);
        QFETCH(QRect, frame);
        QCOMPARE(PanelController::panelFrame(size, screen, available, edge), frame);
    }

    void edge_data()
    {
        QTest::addColumn<QRect>("tray");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<NotchShape::Edge>("edge");

        const auto top = NotchShape::Edge::top;
        const auto bottom = NotchShape::Edge::bottom;
        const QRect screen(0, 0, 1280, 800);
        const QRect barAtTop(0, 28, 1280, 772);
        const QRect barAtBottom(0, 0, 1280, 760);
        QTest::newRow("icon in a top bar") << QRect(1240, 2, 24, 24) << screen << barAtTop << top;
        QTest::newRow("icon in a bottom bar") << QRect(1240, 768, 24, 24) << screen << barAtBottom << bottom;
        QTest::newRow("icon just above the middle") << QRect(0, 387, 24, 24) << screen << screen << top;
        QTest::newRow("icon just below the middle") << QRect(0, 390, 24, 24) << screen << screen << bottom;
        QTest::newRow("icon at the bottom of a screen lower down")
            << QRect(3000, 1250, 24, 24) << QRect(1280, 200, 1920, 1080) << QRect(1280, 200, 1920, 1044)
            << bottom;
        QTest::newRow("icon in the top half of a screen lower down")
            << QRect(3000, 300, 24, 24) << QRect(1280, 200, 1920, 1080) << QRect(1280, 200, 1920, 1044)
            << top;
        // The tray does not say where it is: the bars do.
        QTest::newRow("unknown, a bar at the bottom") << QRect() << screen << barAtBottom << bottom;
        QTest::newRow("unknown, a bar at the top") << QRect() << screen << barAtTop << top;
        QTest::newRow("unknown, bars at both edges") << QRect() << screen << QRect(0, 27, 1280, 733) << top;
        QTest::newRow("unknown, no bar") << QRect() << screen << screen << top;
        QTest::newRow("icon on another screen, a bar at the bottom")
            << QRect(-100, 10, 24, 24) << screen << barAtBottom << bottom;
    }

    void edge()
    {
        QFETCH(QRect, tray);
        QFETCH(QRect, screen);
        QFETCH(QRect, available);
        QFETCH(NotchShape::Edge, edge);
        QCOMPARE(PanelController::edgeFor(tray, screen, available), edge);
    }

    void maximumHeight_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<NotchShape::Edge>("edge");
        QTest::addColumn<int>("height");

        const auto top = NotchShape::Edge::top;
        const auto bottom = NotchShape::Edge::bottom;
        // From the top the window starts 4 above the screen and reaches the available bottom.
        QTest::newRow("960 x 540, top bar") << QRect(0, 0, 960, 540) << QRect(0, 27, 960, 513) << top << 544;
        QTest::newRow("1024 x 600, bottom bar, from the top")
            << QRect(0, 0, 1024, 600) << QRect(0, 0, 1024, 560) << top << 564;
        QTest::newRow("1024 x 600, bottom bar")
            << QRect(0, 0, 1024, 600) << QRect(0, 0, 1024, 560) << bottom << 560;
        QTest::newRow("from the bottom under a top bar")
            << QRect(0, 0, 960, 540) << QRect(0, 27, 960, 473) << bottom << 473;
        QTest::newRow("portrait 600 x 1024")
            << QRect(0, 0, 600, 1024) << QRect(0, 0, 600, 1024) << top << 1028;
        QTest::newRow("screen lower down")
            << QRect(1280, 200, 1920, 1080) << QRect(1280, 230, 1920, 1050) << top << 1084;
    }

    void maximumHeight()
    {
        QFETCH(QRect, screen);
        QFETCH(QRect, available);
        QFETCH(NotchShape::Edge, edge);
        QFETCH(int, height);
        QCOMPARE(PanelController::maximumHeight(screen, available, edge), height);
    }

    // The whole panel on screens of every shape, the tray's icon at either edge: the window stays
    // inside the available area (but for the top band over the top bar), and when the rows of
    // tiles do not fit the grid scrolls while the summary bar stays in sight.
    void staysInsideTheAvailableArea_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("tray");
        QTest::addColumn<NotchShape::Edge>("edge");
        QTest::addColumn<bool>("scrolls");

        const auto top = NotchShape::Edge::top;
        const auto bottom = NotchShape::Edge::bottom;
        QTest::newRow("960 x 540, top bar")
            << QRect(0, 0, 960, 540) << QRect(0, 27, 960, 513) << QRect(930, 2, 22, 22) << top << true;
        QTest::newRow("1024 x 600, bottom bar")
            << QRect(0, 0, 1024, 600) << QRect(0, 0, 1024, 560) << QRect(990, 570, 22, 22) << bottom << false;
        QTest::newRow("1024 x 600, top and bottom bars, tray at the bottom")
            << QRect(0, 0, 1024, 600) << QRect(0, 27, 1024, 533) << QRect(990, 570, 22, 22) << bottom << true;
        QTest::newRow("1024 x 600, top and bottom bars, tray at the top")
            << QRect(0, 0, 1024, 600) << QRect(0, 27, 1024, 533) << QRect(990, 2, 22, 22) << top << false;
        QTest::newRow("1024 x 600, tray unknown, bottom bar")
            << QRect(0, 0, 1024, 600) << QRect(0, 0, 1024, 560) << QRect() << bottom << false;
        QTest::newRow("portrait 600 x 1024, top bar")
            << QRect(0, 0, 600, 1024) << QRect(0, 32, 600, 992) << QRect(570, 4, 22, 22) << top << false;
        QTest::newRow("portrait 600 x 1024, bottom bar")
            << QRect(0, 0, 600, 1024) << QRect(0, 0, 600, 976) << QRect(570, 990, 22, 22) << bottom << false;
        QTest::newRow("1280 x 800, bottom bar") << QRect(0, 0, 1280, 800) << QRect(0, 0, 1280, 760)
                                                << QRect(1240, 770, 22, 22) << bottom << false;
    }

    void staysInsideTheAvailableArea()
    {
        QFETCH(QRect, screen);
        QFETCH(QRect, available);
        QFETCH(QRect, tray);
        QFETCH(NotchShape::Edge, edge);
        QFETCH(bool, scrolls);

        // As many posts as a refresh keeps: three rows of tiles.
        Store store(/*autoload=*/false);
        store.setPosts(TestSupport::manyPosts(16));
        PanelController controller(store, [tray] { return tray; });
        controller.setAreaSource([=](QScreen*) {
            return PanelController::ScreenArea{screen, available, std::nullopt};
        });
        controller.show();
        const auto open = [&] {
            return controller.window()->isVisible() && controller.state().expanded() &&
                   !controller.window()->content()->isAnimating();
        };
        QTRY_VERIFY_WITH_TIMEOUT(open(), kWaitMs);

        NotchPanel* window = controller.window();
        NotchContainer* container = window->content();
        QCOMPARE(container->edge(), edge);
        const QRect frame = window->geometry();
        QCOMPARE(frame, PanelController::panelFrame(container->sizeHint(), screen, available, edge));
        QVERIFY2(frame.bottom() <= available.bottom(), qPrintable(QStringLiteral("%1").arg(frame.bottom())));
        if (edge == NotchShape::Edge::top) {
            QCOMPARE(frame.top(), screen.top() - 4);
            QCOMPARE(container->topInset(), PanelController::topInset(screen, available));
        } else {
            QCOMPARE(frame.bottom(), available.bottom());
            QVERIFY(frame.top() >= available.top());
            QCOMPARE(container->topInset(), PanelController::bottomInset);
        }

        auto* view = qobject_cast<PanelView*>(container->content());
        QVERIFY(view);
        QCOMPARE(view->grid()->maximumScroll() > 0, scrolls);
        // Every row but the grid shows whole, inside the window.
        for (QWidget* row :
             {static_cast<QWidget*>(view->topBar()), static_cast<QWidget*>(view->tabBar()),
              static_cast<QWidget*>(view->grid()), static_cast<QWidget*>(view->summaryBar())}) {
            const QRect inWindow(row->mapTo(window, QPoint(0, 0)), row->size());
            QVERIFY2(window->rect().contains(inWindow), row->metaObject()->className());
        }
        // The summary bar sits above the band, the outline under all of it.
        const QRect bar(view->summaryBar()->mapTo(window, QPoint(0, 0)), view->summaryBar()->size());
        QVERIFY(container->outline().contains(QRectF(bar)));
    }

    void platformChoice_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QStringList>("plugins");
        QTest::addColumn<QString>("platform");

        using K = LaunchMode::Kind;
        const QString none;
        const QStringList all{"xcb", "wayland", "offscreen"};
        const QStringList noWayland{"xcb", "offscreen"};
        QTest::newRow("X11") << int(K::instance) << QStringList{"DISPLAY=:0"} << all << none;
        QTest::newRow("Wayland with XWayland")
            << int(K::instance) << QStringList{"DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0"} << all << "xcb";
        QTest::newRow("Wayland, the user chose")
            << int(K::instance)
            << QStringList{"DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0", "QT_QPA_PLATFORM=wayland"} << all
            << none;
        QTest::newRow("Wayland without an X server")
            << int(K::instance) << QStringList{"WAYLAND_DISPLAY=wayland-0"} << all << "wayland";
        // sway places a Wayland window on request, and only a Wayland window is sharp at scale 2.
        QTest::newRow("sway with XWayland")
            << int(K::instance)
            << QStringList{"DISPLAY=:0", "WAYLAND_DISPLAY=wayland-1", "SWAYSOCK=/run/user/1000/sway-ipc.sock"}
            << all << "wayland";
        QTest::newRow("sway with XWayland, no Wayland plugin")
            << int(K::instance)
            << QStringList{"DISPLAY=:0", "WAYLAND_DISPLAY=wayland-1", "SWAYSOCK=/run/user/1000/sway-ipc.sock"}
            << noWayland << "xcb";
        QTest::newRow("sway, the user chose X11")
            << int(K::instance)
            << QStringList{"DISPLAY=:0", "WAYLAND_DISPLAY=wayland-1", "SWAYSOCK=/run/user/1000/sway-ipc.sock",
                           "QT_QPA_PLATFORM=xcb"}
            << all << none;
        QTest::newRow("no display") << int(K::instance) << QStringList{} << all << "offscreen";
        QTest::newRow("empty display") << int(K::instance) << QStringList{"DISPLAY="} << all << "offscreen";
        QTest::newRow("no display, the user chose")
            << int(K::instance) << QStringList{"QT_QPA_PLATFORM=vnc"} << all << none;
        QTest::newRow("snapshot under X11")
            << int(K::snapshot) << QStringList{"DISPLAY=:0"} << all << "offscreen";
        QTest::newRow("snapshot, even if the user chose")
            << int(K::snapshot) << QStringList{"DISPLAY=:0", "QT_QPA_PLATFORM=xcb"} << all << "offscreen";
        QTest::newRow("with-token on Wayland")
            << int(K::withToken) << QStringList{"WAYLAND_DISPLAY=wayland-0"} << all << "offscreen";
    }

    void platformChoice()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, variables);
        QFETCH(QStringList, plugins);
        QFETCH(QString, platform);

        const auto chosen =
            Platform::choose(LaunchMode::Kind(kind), environmentOf(variables), [&](const QByteArray& name) {
                return plugins.contains(QString::fromLatin1(name));
            });
        QCOMPARE(chosen.has_value(), !platform.isEmpty());
        if (chosen)
            QCOMPARE(QString::fromLatin1(*chosen), platform);
    }

    // Where the plugin Qt would load is missing, one line says which and where it comes from.
    void aMissingPluginIsOneLine_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QString>("missing"); // in the line; empty: no line

        QTest::newRow("Wayland alone, no plugin")
            << "wayland" << QStringList{"WAYLAND_DISPLAY=wayland-0"}
            << "\"wayland\" platform plugin is not installed (Debian and "
               "Ubuntu: qt6-wayland)";
        QTest::newRow("Wayland alone, installed") << "offscreen" << QStringList{} << "";
        QTest::newRow("the user's list, one of them there")
            << "" << QStringList{"QT_QPA_PLATFORM=wayland;xcb"} << "";
        QTest::newRow("the user's choice with options")
            << "" << QStringList{"QT_QPA_PLATFORM=vnc:size=800x600"} << "\"vnc\" platform plugin";
        QTest::newRow("X11 by default") << "" << QStringList{"DISPLAY=:0"} << "";
    }

    void aMissingPluginIsOneLine()
    {
        QFETCH(QString, chosen);
        QFETCH(QStringList, variables);
        QFETCH(QString, missing);

        const auto installed = [](const QByteArray& name) { return name == "xcb" || name == "offscreen"; };
        const QString line =
            Platform::missingPlugin(chosen.isEmpty() ? std::nullopt : std::optional(chosen.toLatin1()),
                                    environmentOf(variables), installed);
        QCOMPARE(line.isEmpty(), missing.isEmpty());
        QVERIFY2(line.contains(missing), qPrintable(line));
        QVERIFY(!line.contains(u'\n'));
    }

    // The platform plugins of this machine's Qt, read from their metadata.
    void installedPluginsAreFound()
    {
        QVERIFY(Platform::pluginInstalled("offscreen"));
        QVERIFY(!Platform::pluginInstalled("no-such-platform"));
    }

    void swayArea_data()
    {
        QTest::addColumn<QByteArray>("workspaces");
        QTest::addColumn<QByteArray>("outputs");
        QTest::addColumn<QRect>("output");
        QTest::addColumn<QRect>("workspace"); // null: no area

        const QRect none;
        QTest::newRow("bar at the top")
            << kSwayWorkspaces << kSwayOutputs << QRect(0, 0, 960, 540) << QRect(0, 23, 960, 517);
        QTest::newRow("bar at the bottom of a second output")
            << QByteArray(
                   R"([{"focused": false, "output": "A", "rect": {"x": 0, "y": 0, "width": 9, "height": 9}},
                 {"focused": true, "output": "B", "rect": {"x": 1920, "y": 0, "width": 1280, "height": 770}}])")
            << QByteArray(R"([{"name": "A", "rect": {"x": 0, "y": 0, "width": 1920, "height": 1080}},
                 {"name": "B", "rect": {"x": 1920, "y": 0, "width": 1280, "height": 800}}])")
            << QRect(1920, 0, 1280, 800) << QRect(1920, 0, 1280, 770);
        QTest::newRow("not arrays") << QByteArray("{}") << kSwayOutputs << none << none;
        QTest::newRow("no focused workspace") << QByteArray(R"([{"focused": false, "output": "HEADLESS-1",
                 "rect": {"x": 0, "y": 23, "width": 960, "height": 517}}])")
                                              << kSwayOutputs << none << none;
        QTest::newRow("an output nobody has") << QByteArray(R"([{"focused": true, "output": "GONE",
                 "rect": {"x": 0, "y": 23, "width": 960, "height": 517}}])")
                                              << kSwayOutputs << none << none;
        QTest::newRow("numbers as strings") << QByteArray(R"([{"focused": true, "output": "HEADLESS-1",
                 "rect": {"x": "0", "y": 23, "width": 960, "height": 517}}])")
                                            << kSwayOutputs << none << none;
        QTest::newRow("a negative size") << QByteArray(R"([{"focused": true, "output": "HEADLESS-1",
                 "rect": {"x": 0, "y": 23, "width": -960, "height": 517}}])")
                                         << kSwayOutputs << none << none;
        QTest::newRow("a workspace outside its output")
            << QByteArray(R"([{"focused": true, "output": "HEADLESS-1",
                 "rect": {"x": 0, "y": 23, "width": 9600, "height": 517}}])")
            << kSwayOutputs << none << none;
        QTest::newRow("sizes beyond any screen")
            << kSwayWorkspaces
            << QByteArray(
                   R"([{"name": "HEADLESS-1", "rect": {"x": 0, "y": 0, "width": 1e12, "height": 540}}])")
            << none << none;
        QTest::newRow("places beyond any desktop") << QByteArray(R"([{"focused": true, "output": "FAR",
                 "rect": {"x": 2147483000, "y": 2147483000, "width": 960, "height": 540}}])")
                                                   << QByteArray(R"([{"name": "FAR",
                 "rect": {"x": 2147483000, "y": 2147483000, "width": 960, "height": 540}}])")
                                                   << none << none;
    }

    void swayArea()
    {
        QFETCH(QByteArray, workspaces);
        QFETCH(QByteArray, outputs);
        QFETCH(QRect, output);
        QFETCH(QRect, workspace);
        const auto area =
            Sway::areaFrom(QJsonDocument::fromJson(workspaces), QJsonDocument::fromJson(outputs));
        QCOMPARE(area.has_value(), !workspace.isNull());
        if (area) {
            QCOMPARE(area->output, output);
            QCOMPARE(area->workspace, workspace);
        }
    }

    // Under sway the panel asks sway where the bar leaves room, has its window floated as it
    // maps, and moved to the frame it would take on X11: the top centre, under the bar.
    void swayFloatsAndPlacesThePanel()
    {
        const TestSupport::FakeSway sway(
            {{Sway::GetWorkspaces, {kSwayWorkspaces}}, {Sway::GetOutputs, {kSwayOutputs}}});
        Store store(/*autoload=*/false);
        store.setPosts(TestSupport::manyPosts(16));
        PanelController controller(store, [] { return QRect(); });
        const QString pid = QString::number(QCoreApplication::applicationPid());
        QCOMPARE(sway.commands(),
                 QStringList{"for_window [pid=" + pid +
                             " title=\"^Tallywick$\"] floating enable, border none, sticky enable"});

        controller.show();
        QTRY_VERIFY_WITH_TIMEOUT(controller.window()->isVisible() && controller.state().expanded() &&
                                     !controller.window()->content()->isAnimating(),
                                 kWaitMs);
        NotchContainer* container = controller.window()->content();
        const QRect output(0, 0, 960, 540);
        const QRect workspace(0, 23, 960, 517);
        QCOMPARE(container->edge(), NotchShape::Edge::top);
        QCOMPARE(container->topInset(), 28.0); // the bar of 23, at least 24, and 4 above
        const QRect frame =
            PanelController::panelFrame(container->sizeHint(), output, workspace, NotchShape::Edge::top);
        QCOMPARE(frame.height(), 544); // the short screen's whole height: the grid scrolls
        QVERIFY(qobject_cast<PanelView*>(container->content())->grid()->maximumScroll() > 0);
        const QString move = QStringLiteral("[pid=%1 title=\"^Tallywick$\"] floating enable, border none, "
                                            "sticky enable, move absolute position %2 %3")
                                 .arg(pid)
                                 .arg(frame.x())
                                 .arg(frame.y());
        QTRY_VERIFY(sway.commands().contains(move));
        QCOMPARE(frame.topLeft(), QPoint(286, -4));
    }

    // waybar at the bottom passes a click's point inside its own surface, near its top left
    // corner: the panel goes by where sway says the bar is, and rises from the bottom.
    void underSwayTheBarNotTheClickPointSaysTheEdge_data()
    {
        QTest::addColumn<QByteArray>("workspaces");
        QTest::addColumn<QByteArray>("bar");
        QTest::addColumn<NotchShape::Edge>("edge");
        QTest::addColumn<QRect>("workspace");
        const QByteArray waybarAtBottom = R"([{"focused": true, "output": "HEADLESS-1",
                 "rect": {"x": 0, "y": 0, "width": 960, "height": 514}}])";
        const QByteArray noRoomTaken = R"([{"focused": true, "output": "HEADLESS-1",
                 "rect": {"x": 0, "y": 0, "width": 960, "height": 540}}])";
        QTest::newRow("waybar at the bottom")
            << waybarAtBottom << QByteArray() << NotchShape::Edge::bottom << QRect(0, 0, 960, 514);
        QTest::newRow("swaybar at the bottom, shown on a key")
            << noRoomTaken << QByteArray(R"({"id": "bar-0", "mode": "hide", "position": "bottom"})")
            << NotchShape::Edge::bottom << QRect(0, 0, 960, 540);
        QTest::newRow("a bar at the top")
            << kSwayWorkspaces << QByteArray() << NotchShape::Edge::top << QRect(0, 23, 960, 517);
    }

    void underSwayTheBarNotTheClickPointSaysTheEdge()
    {
        QFETCH(QByteArray, workspaces);
        QFETCH(QByteArray, bar);
        QFETCH(NotchShape::Edge, edge);
        QFETCH(QRect, workspace);
        QHash<QByteArray, QByteArray> bars;
        if (!bar.isEmpty())
            bars.insert("bar-0", bar);
        const TestSupport::FakeSway sway(
            {{Sway::GetWorkspaces, {workspaces}}, {Sway::GetOutputs, {kSwayOutputs}}}, bars);
        Store store(/*autoload=*/false);
        store.setPosts(TestSupport::manyPosts(4));
        // What TrayItem makes of waybar's Activate(9, 15).
        PanelController controller(store, [] { return QRect(-3, 3, 24, 24); });
        controller.show();
        QTRY_VERIFY_WITH_TIMEOUT(controller.window()->isVisible() && controller.state().expanded() &&
                                     !controller.window()->content()->isAnimating(),
                                 kWaitMs);
        NotchContainer* container = controller.window()->content();
        QCOMPARE(container->edge(), edge);
        const QRect frame =
            PanelController::panelFrame(container->sizeHint(), QRect(0, 0, 960, 540), workspace, edge);
        if (edge == NotchShape::Edge::bottom)
            QCOMPARE(frame.bottom(), workspace.bottom());
        const QString move = QStringLiteral("move absolute position %1 %2").arg(frame.x()).arg(frame.y());
        QTRY_VERIFY2(!sway.commands().filter(move).isEmpty(), qPrintable(sway.commands().join(u'\n')));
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
        app.panel().toggle();

        NotchPanel* panel = app.panel().window();
        QVERIFY(panel);
        QVERIFY(panel->isVisible());
        // Collapsed when it shows, expanding one turn later.
        QVERIFY(!app.panel().state().expanded());
        QTRY_VERIFY_WITH_TIMEOUT(isOpen(app), kWaitMs);
        QCOMPARE(panelView(app)->selectedTab().tab(), Tab::posted);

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
        first->selectedTab().setTab(Tab::trials);

        QTest::keyClick(app.panel().window(), Qt::Key_Escape);
        QVERIFY(!app.panel().state().expanded());
        QVERIFY(app.panel().window()->isVisible()); // the close plays first
        QTRY_VERIFY_WITH_TIMEOUT(isClosed(app), kWaitMs);

        app.panel().toggle();
        QTRY_VERIFY_WITH_TIMEOUT(isOpen(app), kWaitMs);
        QVERIFY(!first); // the old content is gone
        QVERIFY(!panelView(app)->showSettings());
        QVERIFY(!panelView(app)->hovered());
        QCOMPARE(panelView(app)->selectedTab().tab(), Tab::posted);
    }

    // Once open, the panel has the keys: the first Tab lands on ···.
    // Pictures are decoded for the panel on show only: a closed panel keeps no tile and so no
    // decoded picture, and the next opening shows every picture again.
    void aClosedPanelHoldsNoDecodedPicture()
    {
        FakeGraph graph(FakeGraph::loadScenario(QStringLiteral(FAKEGRAPH_SCENARIOS "/sample-40.json")));
        QVERIFY(TestSupport::serve(graph));
        QVERIFY(TestSupport::await(Keychain::save(QStringLiteral("EAApicture-token"))));
        const auto signOut = qScopeGuard([] { TestSupport::await(Keychain::remove()); });
        TrayApp app;
        QTRY_VERIFY_WITH_TIMEOUT(app.store().thumbs().size() == Store::postCount && !app.store().isLoading(),
                                 30'000);
        QVERIFY(!app.store().isDemo());

        const auto shownTiles = [&] {
            QList<Tile*> tiles = panelView(app)->grid()->tiles();
            QCOMPARE(tiles.size(), SelectedTab::perTab);
            for (Tile* tile : std::as_const(tiles)) {
                const QByteArray jpeg = app.store().thumbs().value(tile->post().id).jpeg;
                const QImage picture = Thumbnails::decode(jpeg);
                QVERIFY(!picture.isNull());
                // The middle of the picture lies at the middle of the tile, above the shade.
                const QImage shown = tile->grab().toImage();
                const QPoint middle(shown.width() / 2, shown.height() / 2 - 2);
                const QColor expected = picture.pixelColor(
                    picture.width() / 2, picture.height() / 2 - 2 * picture.height() / shown.height());
                const QColor seen = shown.pixelColor(middle);
                QVERIFY2(std::abs(seen.red() - expected.red()) <= 24 &&
                             std::abs(seen.green() - expected.green()) <= 24 &&
                             std::abs(seen.blue() - expected.blue()) <= 24,
                         qPrintable(seen.name() + " for " + expected.name()));
            }
        };
        for (int opening = 0; opening < 3; ++opening) {
            app.panel().toggle();
            QTRY_VERIFY_WITH_TIMEOUT(isOpen(app), kWaitMs);
            shownTiles();
            if (QTest::currentTestFailed())
                return;
            app.panel().hide();
            QTRY_VERIFY_WITH_TIMEOUT(isClosed(app), kWaitMs);
            QVERIFY(app.panel().window()->findChildren<Tile*>().isEmpty());
        }
    }

    void theOpenPanelTakesTheKeys()
    {
        TrayApp app;
        PanelView* view = openWithKeys(app);
        QVERIFY(view);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), view, kWaitMs);
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), view->topBar()->menuButton());
    }

    // Keys typed while the panel still drops are not lost: they act once the content is there.
    void keysTypedDuringTheDropWait()
    {
        TrayApp app;
        app.panel().toggle();
        NotchPanel* window = app.panel().window();
        QVERIFY(window->isVisible());
        QVERIFY(!app.panel().window()->content()->content()->isVisible());
        QTest::keyClick(window, Qt::Key_Tab);
        QTest::keyClick(window, Qt::Key_Tab);
        PanelView* view = panelView(app);
        QVERIFY(view);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), view->hero()->openButton(), kWaitMs);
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

    // The window stays while the close plays, and goes when it has played.
    void windowGoesOnceTheCloseHasPlayed()
    {
        const TestSupport::DrivenClock clock;
        TrayApp app;
        app.panel().toggle();
        QTRY_VERIFY_WITH_TIMEOUT(isOpen(app), kWaitMs);
        app.panel().toggle();
        QVERIFY(!app.panel().state().expanded());
        clock.advance(PanelController::hideDelayMs - 1);
        TestSupport::processPending();
        QVERIFY(app.panel().window()->isVisible());
        clock.advance(1);
        QVERIFY(isClosed(app));
    }

    void toggleWhileClosingReopens()
    {
        const TestSupport::DrivenClock clock;
        TrayApp app;
        app.panel().toggle();
        QTRY_VERIFY_WITH_TIMEOUT(isOpen(app), kWaitMs);
        app.panel().toggle();
        TestSupport::processPending();
        QVERIFY(!app.panel().state().expanded());
        app.panel().toggle();
        QTRY_VERIFY_WITH_TIMEOUT(isOpen(app), kWaitMs);
        // Well past the time the order-out was due, it is still there.
        clock.advance(PanelController::hideDelayMs + 200);
        TestSupport::processPending();
        QVERIFY(isOpen(app));
    }

    // The tray click that took the activation away arrives just after the close it caused: it
    // does not open the panel again. A later one does.
    void theClickThatClosedItDoesNotReopen()
    {
        const TestSupport::DrivenClock clock;
        TrayApp app;
        app.panel().toggle();
        QTRY_VERIFY_WITH_TIMEOUT(isOpen(app), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(app.panel().window()->isActiveWindow(), kWaitMs);

        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(!app.panel().state().expanded(), kWaitMs);
        app.panel().toggle();
        TestSupport::processPending();
        QVERIFY(!app.panel().state().expanded());
        clock.advance(PanelController::hideDelayMs);
        QVERIFY(isClosed(app));

        app.panel().toggle();
        QTRY_VERIFY_WITH_TIMEOUT(isOpen(app), kWaitMs);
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

    // A size stepped to with the arrows keeps the focus, and its ring, through the rebuild: the
    // next Escape closes the settings, not the panel.
    void aTextSizeChosenByKeyKeepsTheFocus()
    {
        TrayApp app;
        const auto reset = qScopeGuard([] {
            Settings::setTextSize(Settings::TextSize::standard);
            Theme::setTextSize(Theme::TextSize::standard);
        });
        app.panel().showSettings();
        QTRY_VERIFY_WITH_TIMEOUT(isOpen(app) && app.panel().window()->isActiveWindow(), kWaitMs);
        QPointer<PanelView> before = panelView(app);
        before->settingsView()->textSizeChoice()->focusStop()->setFocus(Qt::TabFocusReason);

        for (const auto& [key, size] : {std::pair{Qt::Key_Right, Theme::TextSize::large},
                                        std::pair{Qt::Key_Left, Theme::TextSize::standard}}) {
            press(key);
            QTRY_VERIFY_WITH_TIMEOUT(before.isNull(), kWaitMs);
            before = panelView(app);
            QWidget* chosen = before->settingsView()->textSizeChoice()->button(size);
            QCOMPARE(QApplication::focusWidget(), chosen);
            QCOMPARE(before->focusRing()->target(), chosen);
        }

        press(Qt::Key_Escape);
        QVERIFY(!panelView(app)->showSettings());
        QVERIFY(isOpen(app));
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
        QVERIFY(app.store().isDemo());
        QCOMPARE(app.trayItem().toolTip(), TrayItem::toolTip(headline, /*demo=*/true));
        app.store().setPosts({});
        QCOMPARE(app.trayItem().toolTip(), QStringLiteral("Tallywick"));
    }

    // Where clicks elsewhere cannot be seen (here, offscreen) the browser that a post opens takes
    // the activation; that is no reason to close for a while.
    void aPostOpenedKeepsThePanelOpen()
    {
        const TestSupport::DrivenClock clock;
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
        clock.advance(PanelController::hideDelayMs);
        QVERIFY(isClosed(app));

        // Once the while has passed, a window taking the activation closes the panel again.
        clock.advance(PanelController::browserGraceMs);
        app.panel().toggle();
        QTRY_VERIFY_WITH_TIMEOUT(isOpen(app), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(app.panel().window()->isActiveWindow(), kWaitMs);
        browser.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(!app.panel().state().expanded(), kWaitMs);
        clock.advance(PanelController::hideDelayMs);
        QVERIFY(isClosed(app));
    }
};

QTEST_MAIN(TestPanelController)
#include "tst_panelcontroller.moc"
