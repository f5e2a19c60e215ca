// The panel as a real X11 window: Xvfb with openbox as the window manager and trayer as the
// tray, driven by xdotool, checked with screenshots of the root window. The app's browser is a
// stand-in xdg-open that writes down the links it is given.
#include "graph/Demo.h"
#include "store/Store.h"
#include "support/MustRun.h"
#include "support/Processes.h"
#include "support/TestEnvironment.h"
#include "support/XServer.h"
#include "views/CapsuleButton.h"
#include "views/PanelView.h"
#include "views/PostGrid.h"
#include "views/Render.h"
#include "views/TabBar.h"
#include "views/Theme.h"
#include "views/Tile.h"
#include "views/TopBar.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cmath>
#include <memory>

#include <unistd.h>

namespace {

constexpr int kWaitMs = 20000;
constexpr QSize kScreen(1280, 800);
// Where the content sits in the panel's window: the side padding, and the top band of 24 + 4.
constexpr QPoint kContentOffset(12, 28);
const QColor kDesktop(Qt::white); // Xvfb -wr

struct Result {
    int exitCode = -1;
    QByteArray output;
};

// One window: its id and frame on the screen.
struct Window {
    QString id;
    QRect frame;
};

QImage readXwd(const QByteArray& data)
{
    // XWD: a header of big-endian 32-bit fields, the window name, a colour map, then the pixels.
    if (data.size() < 100)
        return {};
    auto field = [&](int index) { return qFromBigEndian<quint32>(data.constData() + 4 * index); };
    const quint32 headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7);
    const quint32 bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
    const qsizetype offset = headerSize + colours * 12;
    const quint32 bytes = bitsPerPixel / 8;
    if ((bytes != 3 && bytes != 4) || data.size() < offset + qsizetype(bytesPerLine) * height)
        return {};
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (quint32 y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uchar*>(data.constData() + offset + y * bytesPerLine);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (quint32 x = 0; x < width; ++x) {
            const uchar* p = row + x * bytes;
            quint32 value = 0;
            for (quint32 i = 0; i < bytes; ++i)
                value |= quint32(p[i]) << (8 * (byteOrder == 0 ? i : bytes - 1 - i));
            out[x] = 0xff000000 | (value & 0xffffff);
        }
    }
    return image;
}

} // namespace

class TestWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::requireIsolatedHome();
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            TALLYWICK_SKIP(
                "Xvfb cannot start here: it is not installed (scripts/install-deps.sh installs it)");
        for (const char* tool : {"openbox", "trayer", "xdotool", "xwd", "xprop"})
            QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
                     qPrintable(QStringLiteral("%1 is missing: run scripts/install-deps.sh").arg(tool)));

        if (!m_x.start(kScreen, {QStringLiteral("-wr")}))
            TALLYWICK_SKIP("Xvfb cannot start here: " + m_x.errorString());
        QVERIFY2(
            waitFor([&] { return run(QStringLiteral("xdotool"), {"getdisplaygeometry"}).exitCode == 0; }),
            "the display does not answer");
        m_openbox = start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        QVERIFY(waitFor([&] {
            return run(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"})
                .output.contains("window id");
        }));
        // The tray at the top, as on GNOME's top bar; the last test moves it to the bottom.
        QVERIFY2(startTrayer(QStringLiteral("top")), "trayer's panel never showed");

        // The browser a post opens in: xdg-open as Qt finds it on the path. It writes down the link
        // and, while the file "browser-window" is there, maps a real window that the window
        // manager activates, as a browser's would be.
        QVERIFY(m_bin.isValid());
        QFile opener(m_bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\n"
                     "here=\"$(dirname \"$0\")\"\n"
                     "printf '%s\\n' \"$1\" >> \"$here/opened\"\n"
                     "[ -e \"$here/browser-window\" ] && exec xlogo -geometry 240x160+60+420\n"
                     "exit 0\n");
        opener.close();
        QVERIFY(opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        m_app = start(QStringLiteral(TALLYWICK_BINARY), {});
        // The tray icon: the one visible tallywick window, embedded in the tray at the top.
        QVERIFY2(waitForTrayIcon(/*lowerHalf=*/false), "no tray icon showed up");
        QVERIFY(!panel());

        // Where the tabs are, from the same panel content laid out here.
        Store store(/*autoload=*/false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        view.resize(view.sizeHint());
        m_contentSize = view.sizeHint();
        // Shown, so every row has placed its children.
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const CapsuleButton* trials = view.tabBar()->button(Tab::trials);
        m_trialsTab = QRect(trials->mapTo(&view, QPoint(0, 0)), trials->size());
        renderWidget(view, 1); // which places the tiles
        const Tile* third = view.grid()->tiles().at(2);
        m_thirdTile = QRect(third->mapTo(&view, QPoint(0, 0)), third->size());
        const Tile* first = view.grid()->tiles().first();
        m_firstTile = QRect(first->mapTo(&view, QPoint(0, 0)), first->size());
        const CapsuleButton* more = view.topBar()->menuButton();
        m_menuButton = QRect(more->mapTo(&view, QPoint(0, 0)), more->size());
        QMenu* menu = view.topBar()->menu();
        menu->ensurePolished();
        for (QAction* action : menu->actions())
            m_menuEntries.insert(action->text(), menu->actionGeometry(action));
    }

    void cleanupTestCase()
    {
        closeBrowser();
        // The app first, so it leaves its socket in order; the display last.
        for (QProcess* process : {m_app.get(), m_trayer.get(), m_openbox.get()})
            TestSupport::stopProcess(process);
        m_x.stop();
        if (!m_screenshotPath.isEmpty())
            QFile::remove(m_screenshotPath);
    }

    // trayer paints a light grey behind its icons: the bars are dark there, and turn light when
    // the tray names a light foreground in _NET_SYSTEM_TRAY_COLORS.
    void trayIconReadsOnTheTray()
    {
        const auto luminance = [](const QColor& colour) {
            const auto linear = [](double c) {
                return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
                   0.0722 * linear(colour.blueF());
        };
        // The icon pixel that stands out most from the tray beside it: its contrast ratio, and
        // whether it is the darker one.
        struct Standout {
            double ratio = 1;
            bool darker = false;
        };
        const auto standout = [&] {
            const QImage screen = screenshot();
            const QRect icon = m_trayIcon.frame;
            const double behind = luminance(screen.pixelColor(icon.left() - 1, icon.center().y()));
            Standout best;
            for (int y = icon.top(); y <= icon.bottom(); ++y) {
                for (int x = icon.left(); x <= icon.right(); ++x) {
                    const double pixel = luminance(screen.pixelColor(x, y));
                    const double ratio = (std::max(pixel, behind) + 0.05) / (std::min(pixel, behind) + 0.05);
                    if (ratio > best.ratio)
                        best = {ratio, pixel < behind};
                }
            }
            return best;
        };
        Standout seen;
        QVERIFY2(waitFor([&] {
                     seen = standout();
                     return seen.darker && seen.ratio >= 4.5;
                 }),
                 qPrintable(QStringLiteral("the symbol stands out %1:1 from the tray").arg(seen.ratio)));

        // Foreground white, then error, warning and success colours.
        QVERIFY(setTrayColours({65535, 65535, 65535, 65535, 0, 0, 65535, 65535, 0, 0, 65535, 0}));
        const auto restore = qScopeGuard([&] { setTrayColours({}); });
        QVERIFY2(waitFor([&] {
                     seen = standout();
                     return !seen.darker;
                 }),
                 "the symbol stayed dark under a light tray foreground");
    }

    void trayClickOpensAtTheTopCentre()
    {
        clickTrayIcon();
        const Window window = waitForOpenPanel();
        // Centred, its top edge 4 above the screen's, the content's width with the paddings.
        QCOMPARE(window.frame.width(), m_contentSize.width() + 24);
        QCOMPARE(window.frame.left(), (kScreen.width() - window.frame.width()) / 2);
        QCOMPARE(window.frame.top(), -4);
        // The top bar here is 0 high: a band of 24 + 4.
        QCOMPARE(window.frame.height(), m_contentSize.height() + 28);

        const QByteArray states = run(QStringLiteral("xprop"), {"-id", window.id, "_NET_WM_STATE"}).output;
        QVERIFY2(states.contains("_NET_WM_STATE_SKIP_TASKBAR"), states.constData());
        QVERIFY2(states.contains("_NET_WM_STATE_SKIP_PAGER"), states.constData());
        QVERIFY2(states.contains("_NET_WM_STATE_ABOVE"), states.constData());

        const QImage screen = screenshot();
        const QRect frame = window.frame;
        QCOMPARE(screen.pixelColor(kScreen.width() / 2, 1), QColor(Qt::black));
        QCOMPARE(screen.pixelColor(frame.left() + 14, frame.bottom() - 40), QColor(Qt::black));
        QCOMPARE(screen.pixelColor(frame.left() - 3, 100), kDesktop);
        QCOMPARE(screen.pixelColor(frame.right() + 3, 100), kDesktop);
        QCOMPARE(screen.pixelColor(kScreen.width() / 2, frame.bottom() + 3), kDesktop);
        // The panel shows its content: light text and pictures on the black.
        int light = 0;
        for (int y = frame.top() + 40; y < frame.bottom(); y += 2) {
            for (int x = frame.left() + 20; x < frame.right() - 20; x += 2)
                light += screen.pixelColor(x, y).lightness() > 150;
        }
        QVERIFY2(light > 500, qPrintable(QString::number(light)));

        // No compositor runs here, so the window takes the outline's shape: no square corners.
        const QRegion shape = boundingShape(window.id);
        QVERIFY(!shape.isEmpty());
        const int w = frame.width(), h = frame.height();
        QVERIFY(shape.contains(QPoint(w / 2, h - 2)));
        QVERIFY(shape.contains(QPoint(w / 2, 0)));
        QVERIFY(shape.contains(QPoint(13, h / 2)));
        QVERIFY(!shape.contains(QPoint(10, h / 2)));
        QVERIFY(!shape.contains(QPoint(13, h - 2)));
        QVERIFY(!shape.contains(QPoint(w - 14, h - 2)));
        QVERIFY(!shape.contains(QPoint(1, 8)));
    }

    // From the keyboard alone: Tab to the grid, along to the third tile, open its post, close.
    void keyboardWalk()
    {
        QFile::remove(openedPath());
        // The panel the first test opened closes first; the next test finds it open again. The
        // reopening follows at once, while X's focus-out of the closing is still on its way.
        xdotool({"key", "Escape"});
        QVERIFY(waitFor([&] { return !panel(); }));
        const auto reopen = qScopeGuard([&] {
            closeEverything();
            clickTrayIcon();
            waitForOpenPanel();
        });
        clickTrayIcon();
        const Window window = waitForOpenPanel();
        // The third tile's ring, along its top edge.
        const QPoint ring =
            window.frame.topLeft() + QPoint(12, 28) + QPoint(m_thirdTile.center().x(), m_thirdTile.top());
        // The keyboard's ring, in the panel's focus colour.
        const auto ringShows = [&] {
            const QColor seen = screenshot().pixelColor(ring);
            const QColor blue(Theme::focusRing.colour);
            return std::abs(seen.red() - blue.red()) + std::abs(seen.green() - blue.green()) +
                       std::abs(seen.blue() - blue.blue()) <
                   90;
        };
        QVERIFY(!ringShows());

        // The content takes the keys once the panel has settled, which a starved machine can
        // report early: Tab again until the ring shows round ···.
        const QRect more =
            QRect(window.frame.topLeft() + kContentOffset + m_menuButton.topLeft(), m_menuButton.size())
                .adjusted(-6, -6, 6, 6);
        const QImage unfocused = screenshot().copy(more);
        bool onMore = false;
        for (int attempt = 0; attempt < 5 && !onMore; ++attempt) {
            xdotool({"key", "Tab"});
            onMore = waitFor([&] { return screenshot().copy(more) != unfocused; }, kWaitMs / 5);
        }
        QVERIFY2(onMore, "no Tab reached the panel");
        // "Open", the two tabs, then the grid; the arrows move along the first row.
        xdotool({"key", "Tab", "Tab", "Tab", "Tab", "Right", "Right"});
        QVERIFY2(waitFor(ringShows), "the third tile has no ring");
        xdotool({"key", "Return"});
        QVERIFY2(waitFor([&] { return opened() == QStringList{"https://www.instagram.com/"}; }),
                 qPrintable(opened().join(u' ')));

        xdotool({"key", "Escape"});
        QVERIFY2(waitFor([&] { return !panel(); }), "the panel stayed open");
    }

    void clickOnTheDesktopCloses()
    {
        QVERIFY(panel());
        xdotool({"mousemove", "100", "400", "click", "1"});
        QVERIFY2(waitFor([&] { return !panel(); }), "the panel stayed open");
        const QImage screen = screenshot();
        QCOMPARE(screen.pixelColor(kScreen.width() / 2, 1), kDesktop);
        QCOMPARE(screen.pixelColor(kScreen.width() / 2, 200), kDesktop);
    }

    // The browser's window comes up and takes the focus; the panel stays until a click elsewhere.
    void openingAPostKeepsThePanelOpen()
    {
        QFile::remove(m_bin.filePath(QStringLiteral("opened")));
        QFile window(m_bin.filePath(QStringLiteral("browser-window")));
        QVERIFY(window.open(QIODevice::WriteOnly));
        window.close();
        const auto leaveClosed = qScopeGuard([&] {
            QFile::remove(m_bin.filePath(QStringLiteral("browser-window")));
            closeEverything();
        });
        clickTrayIcon();
        const Window open = waitForOpenPanel();
        const QPoint tile = open.frame.topLeft() + kContentOffset + m_firstTile.center();
        // The content takes no clicks until the panel has settled, which a starved machine can
        // report early: click again while no link went out.
        for (int attempt = 0; attempt < 5 && opened().isEmpty(); ++attempt) {
            xdotool({"mousemove", QString::number(tile.x()), QString::number(tile.y()), "click", "1"});
            waitFor([&] { return !opened().isEmpty(); }, kWaitMs / 5);
        }

        QString browser;
        QVERIFY2(waitFor([&] {
                     const QList<Window> windows = visibleWindows(QStringLiteral("xlogo"));
                     browser = windows.isEmpty() ? QString() : windows.first().id;
                     return !browser.isEmpty() &&
                            run(QStringLiteral("xdotool"), {"getactivewindow"}).output.trimmed() == browser;
                 }),
                 "the browser's window never came up active");
        QFile opened(m_bin.filePath(QStringLiteral("opened")));
        QVERIFY(opened.open(QIODevice::ReadOnly));
        QCOMPARE(opened.readAll(), QByteArray("https://www.instagram.com/\n"));

        // Well past the time a close would take, the panel is still there, as it was. The app is
        // another process whose clock the test cannot drive, and a close that does not come has
        // no event to wait on: a bounded wait, three times the close's length.
        QTest::qWait(1000);
        const std::optional<Window> still = panel();
        QVERIFY2(still, "the panel closed when the browser came up");
        QCOMPARE(still->frame, open.frame);

        // A click on the browser is a click elsewhere.
        xdotool({"mousemove", "180", "500", "click", "1"});
        QVERIFY2(waitFor([&] { return !panel(); }), "the panel stayed open");
        closeBrowser();
    }

    // A press on a tile is the panel's, wherever the pointer is by the time the app hears of
    // it: here it leaves for the desktop at once, as Xwayland's pointer lags behind on arrival.
    void aPressIsTheWindowsItLandedIn()
    {
        QFile::remove(m_bin.filePath(QStringLiteral("opened")));
        const auto leaveClosed = qScopeGuard([&] { closeEverything(); });
        clickTrayIcon();
        const Window open = waitForOpenPanel();
        const QString x = QString::number((open.frame.topLeft() + kContentOffset + m_firstTile.center()).x());
        const QString y = QString::number((open.frame.topLeft() + kContentOffset + m_firstTile.center()).y());
        // Whether the app reads the pointer before or after it moves is a race: a few tries.
        for (int attempt = 1; attempt <= 8; ++attempt) {
            xdotool({"mousemove", x, y, "mousedown", "1", "mousemove", "100", "400", "mouseup", "1"});
            // A close that does not come has no event to wait on: a bounded wait, twice what a
            // press waits for its window (120 ms) and the close takes (320 ms).
            QTest::qWait(2 * (120 + 320));
            QVERIFY2(panel(),
                     qPrintable(QStringLiteral("a press on a tile closed the panel (try %1)").arg(attempt)));
        }
        // The content takes no clicks until the panel has settled, which a starved machine can
        // report early: click again while no link went out.
        for (int attempt = 0; attempt < 5 && opened().isEmpty(); ++attempt) {
            xdotool({"mousemove", x, y, "click", "1", "mousemove", "100", "400"});
            waitFor([&] { return !opened().isEmpty(); }, kWaitMs / 5);
            QVERIFY2(panel(), "a click on a tile closed the panel");
        }
        QCOMPARE(opened(), QStringList{"https://www.instagram.com/"});
        xdotool({"click", "1"});
        QVERIFY2(waitFor([&] { return !panel(); }), "a press on the desktop left the panel open");
    }

    // A double click on the tray icon is one click: the panel opens and stays open.
    void doubleClickOnTheTrayOpens()
    {
        const auto leaveClosed = qScopeGuard([&] { closeEverything(); });
        QVERIFY(!panel());
        xdotool({"mousemove", "--window", m_trayIcon.id, QString::number(m_trayIcon.frame.width() / 2),
                 QString::number(m_trayIcon.frame.height() / 2), "click", "--repeat", "2", "--delay", "120",
                 "1"});
        waitForOpenPanel();
        // A close that does not come has no event to wait on (see above).
        QTest::qWait(1000);
        QVERIFY2(panel(), "the double click closed the panel again");
        xdotool({"key", "Escape"});
        QVERIFY(waitFor([&] { return !panel(); }));
    }

    // The panel's ··· menu answers the pointer: "Settings…" turns the panel to its settings.
    void panelMenuTakesClicks()
    {
        const auto leaveClosed = qScopeGuard([&] { closeEverything(); });
        clickTrayIcon();
        const Window posts = waitForOpenPanel();
        const QPoint more = posts.frame.topLeft() + kContentOffset + m_menuButton.center();
        std::optional<Window> menu;
        const auto menuShown = [&] {
            for (const Window& window : visibleWindows(QStringLiteral("tallywick"))) {
                if (window.id != m_trayIcon.id && window.id != posts.id)
                    menu = window;
            }
            return menu.has_value();
        };
        // The content takes no clicks until the panel has settled, which a starved machine can
        // report early: click again while no menu shows.
        for (int attempt = 0; attempt < 5 && !menu; ++attempt) {
            xdotool({"mousemove", QString::number(more.x()), QString::number(more.y()), "click", "1"});
            waitFor(menuShown, kWaitMs / 5);
        }
        QVERIFY2(
            menu,
            qPrintable(QStringLiteral("no menu opened from a click at %1,%2").arg(more.x()).arg(more.y())));
        // The menu, in the app's process, ignores a release right after it popped up, and shows
        // nothing by which to tell when it would take one.
        QTest::qWait(300);
        const QPoint entry =
            menu->frame.topLeft() + m_menuEntries.value(QStringLiteral("Settings…")).center();
        xdotool({"mousemove", QString::number(entry.x()), QString::number(entry.y())});
        xdotool({"click", "1"});
        QVERIFY2(waitFor([&] {
                     const std::optional<Window> window = panel();
                     return window && window->frame.height() != posts.frame.height();
                 }),
                 "the settings did not open");
        // The first Escape leaves the settings, the second closes the panel.
        xdotool({"key", "Escape"});
        QVERIFY2(waitFor([&] {
                     const std::optional<Window> window = panel();
                     return window && window->frame == posts.frame;
                 }),
                 "Escape did not turn back to the posts");
        xdotool({"key", "Escape"});
        QVERIFY(waitFor([&] { return !panel(); }));
    }

    void escapeCloses()
    {
        clickTrayIcon();
        waitForOpenPanel();
        xdotool({"key", "Escape"});
        QVERIFY2(waitFor([&] { return !panel(); }), "the panel stayed open");
    }

    void secondTrayClickCloses()
    {
        clickTrayIcon();
        waitForOpenPanel();
        clickTrayIcon();
        QVERIFY2(waitFor([&] { return !panel(); }), "the panel stayed open");
        // And stays closed: a bounded wait, as a reopening that does not come has no event.
        QTest::qWait(800);
        QVERIFY(!panel());
    }

    void secondLaunchToggles()
    {
        QCOMPARE(run(QStringLiteral(TALLYWICK_BINARY), {}).exitCode, 0);
        waitForOpenPanel();
        QCOMPARE(run(QStringLiteral(TALLYWICK_BINARY), {}).exitCode, 0);
        QVERIFY2(waitFor([&] { return !panel(); }), "the panel stayed open");
    }

    void reopeningShowsThePostedTab()
    {
        clickTrayIcon();
        const Window posted = waitForOpenPanel();

        // Four trial reels are one row of tiles: the window follows the content's size.
        const QPoint tab = posted.frame.topLeft() + kContentOffset + m_trialsTab.center();
        Window trials;
        const auto trialsShown = [&] {
            const auto window = panel();
            if (!window || window->frame.height() >= posted.frame.height())
                return false;
            trials = *window;
            return true;
        };
        // A starved machine can show the same frame twice while the panel still drops, and
        // the content takes no clicks until it settles: click again, the same tab is harmless.
        bool shown = false;
        for (int attempt = 0; attempt < 5 && !shown; ++attempt) {
            xdotool({"mousemove", QString::number(tab.x()), QString::number(tab.y()), "click", "1"});
            shown = waitFor(trialsShown, kWaitMs / 5);
        }
        QVERIFY2(shown, "the trials tab did not show");
        QCOMPARE(trials.frame.top(), -4);
        QCOMPARE(trials.frame.width(), posted.frame.width());

        xdotool({"key", "Escape"});
        QVERIFY(waitFor([&] { return !panel(); }));
        clickTrayIcon();
        const Window again = waitForOpenPanel();
        QCOMPARE(again.frame, posted.frame);
        xdotool({"key", "Escape"});
        QVERIFY(waitFor([&] { return !panel(); }));
    }

    // With the tray at the bottom edge the panel rises from the bottom of the available area,
    // above the tray, its outline upside down: flares along the bottom, round corners on top.
    void aTrayAtTheBottomRaisesItFromTheBottom()
    {
        QVERIFY2(startTrayer(QStringLiteral("bottom")), "trayer's panel never showed");
        QVERIFY2(waitForTrayIcon(/*lowerHalf=*/true), "the tray icon did not move to the bottom tray");
        clickTrayIcon();
        const Window window = waitForOpenPanel();
        const QRect frame = window.frame;
        QCOMPARE(frame.width(), m_contentSize.width() + 24);
        QCOMPARE(frame.left(), (kScreen.width() - frame.width()) / 2);
        // trayer reserves its 24 at the bottom; a band of 12 under the content.
        QCOMPARE(frame.bottom(), kScreen.height() - 24 - 1);
        QCOMPARE(frame.height(), m_contentSize.height() + 12);

        const QImage screen = screenshot();
        QCOMPARE(screen.pixelColor(kScreen.width() / 2, frame.bottom()), QColor(Qt::black));
        QCOMPARE(screen.pixelColor(kScreen.width() / 2, frame.top() - 3), kDesktop);
        QCOMPARE(screen.pixelColor(kScreen.width() / 2, 1), kDesktop);

        const QRegion shape = boundingShape(window.id);
        const int w = frame.width(), h = frame.height();
        QVERIFY(shape.contains(QPoint(w / 2, 0)));
        QVERIFY(shape.contains(QPoint(w / 2, h - 1)));
        QVERIFY(shape.contains(QPoint(8, h - 1))); // the flare meets the bottom edge
        QVERIFY(!shape.contains(QPoint(1, h - 8)));
        QVERIFY(!shape.contains(QPoint(13, 1))); // a round top corner
        QVERIFY(!shape.contains(QPoint(w - 14, 1)));
        QVERIFY(shape.contains(QPoint(13, h / 2)));

        xdotool({"key", "Escape"});
        QVERIFY(waitFor([&] { return !panel(); }));
    }

private:
    QString openedPath() const { return m_bin.filePath(QStringLiteral("opened")); }

    QStringList opened() const
    {
        QFile file(openedPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    bool startTrayer(const QString& edge)
    {
        // A tray mapped while openbox is still starting can stay unmanaged and unseen: start it
        // again then.
        for (int attempt = 0; attempt < 4; ++attempt) {
            if (m_trayer) {
                m_trayer->terminate();
                m_trayer->waitForFinished(5000);
            }
            m_trayer = start(QStringLiteral("trayer"),
                             {"--edge", edge, "--align", "right", "--widthtype", "request", "--height", "24",
                              "--SetDockType", "true", "--SetPartialStrut", "true"});
            if (waitFor(
                    [&] {
                        return !visibleWindows(QStringLiteral("trayer"), QStringLiteral("--class")).isEmpty();
                    },
                    8000))
                return true;
        }
        return false;
    }

    bool waitForTrayIcon(bool lowerHalf)
    {
        return waitFor([&] {
            const QList<Window> windows = visibleWindows(QStringLiteral("tallywick"));
            if (windows.size() != 1 || (windows.first().frame.top() > kScreen.height() / 2) != lowerHalf)
                return false;
            m_trayIcon = windows.first();
            return true;
        });
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_x.display());
        environment.insert(QStringLiteral("PATH"),
                           m_bin.path() + u':' + environment.value(QStringLiteral("PATH")));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // trayer is a GTK program: on the test's private session bus its accessibility bridge
        // can stall its start waiting for a bus that never comes.
        environment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
        environment.insert(QStringLiteral("PATH"),
                           m_bin.path() + u':' + environment.value(QStringLiteral("PATH")));
        return environment;
    }

    std::unique_ptr<QProcess> start(const QString& program, const QStringList& arguments)
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment());
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start(program, arguments);
        if (!process->waitForStarted(5000))
            qWarning("%s did not start: %s", qPrintable(program), qPrintable(process->errorString()));
        return process;
    }

    Result run(const QString& program, const QStringList& arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(program, arguments);
        if (!process.waitForFinished(kWaitMs)) {
            process.kill();
            process.waitForFinished();
            return {};
        }
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput()};
    }

    void xdotool(const QStringList& arguments) const
    {
        const Result result = run(QStringLiteral("xdotool"), arguments);
        QVERIFY2(result.exitCode == 0, qPrintable("xdotool " + arguments.join(u' ')));
    }

    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = kWaitMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            if (condition())
                return true;
            QTest::qWait(100);
        }
        return condition();
    }

    // Visible windows whose WM_CLASS instance name (or class name) is `name`.
    QList<Window> visibleWindows(const QString& name, const QString& by = QStringLiteral("--classname")) const
    {
        QList<Window> windows;
        const Result found =
            run(QStringLiteral("xdotool"), {"search", "--onlyvisible", by, "^" + name + "$"});
        for (const QByteArray& line : found.output.split('\n')) {
            if (line.trimmed().isEmpty())
                continue;
            const QString id = QString::fromLatin1(line.trimmed());
            const QByteArray geometry =
                run(QStringLiteral("xdotool"), {"getwindowgeometry", "--shell", id}).output;
            QHash<QByteArray, int> values;
            for (const QByteArray& pair : geometry.split('\n')) {
                const qsizetype equals = pair.indexOf('=');
                if (equals > 0)
                    values.insert(pair.left(equals), pair.mid(equals + 1).toInt());
            }
            windows.append({id, QRect(values.value("X"), values.value("Y"), values.value("WIDTH"),
                                      values.value("HEIGHT"))});
        }
        return windows;
    }

    // The panel window while it is on screen.
    std::optional<Window> panel() const
    {
        for (const Window& window : visibleWindows(QStringLiteral("tallywick"))) {
            if (window.id != m_trayIcon.id)
                return window;
        }
        return std::nullopt;
    }

    void clickTrayIcon() const
    {
        xdotool({"mousemove", "--window", m_trayIcon.id, QString::number(m_trayIcon.frame.width() / 2),
                 QString::number(m_trayIcon.frame.height() / 2), "click", "1"});
    }

    // Waits for the panel and for its opening to end: the black tab at the top centre, with
    // the content faded in and still.
    Window waitForOpenPanel()
    {
        std::optional<Window> window;
        const bool open = waitFor([&] {
            window = panel();
            return window.has_value();
        });
        if (!open) {
            QTest::qFail("the panel did not open", __FILE__, __LINE__);
            return {};
        }
        QImage previous;
        waitFor([&] {
            const QImage now = screenshot().copy(window->frame.intersected(QRect(QPoint(0, 0), kScreen)));
            const bool still = !previous.isNull() && now == previous;
            previous = now;
            return still;
        });
        const std::optional<Window> settled = panel();
        if (!settled) {
            QTest::qFail("the panel closed while opening", __FILE__, __LINE__);
            return *window;
        }
        return *settled;
    }

    QImage screenshot()
    {
        m_screenshotPath = QDir::temp().filePath(QStringLiteral("tallywick-root-%1.xwd").arg(getpid()));
        QProcess xwd;
        xwd.setProcessEnvironment(environment());
        xwd.setStandardOutputFile(m_screenshotPath);
        xwd.start(QStringLiteral("xwd"), {"-root", "-silent"});
        xwd.waitForFinished(kWaitMs);
        QFile file(m_screenshotPath);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return readXwd(file.readAll());
    }

    // What a failed check may leave behind: the browser, a menu, the panel.
    void closeEverything()
    {
        closeBrowser();
        for (int i = 0; i < 3 && panel(); ++i) {
            run(QStringLiteral("xdotool"), {"key", "Escape"});
            waitFor([&] { return !panel(); }, 2000);
        }
    }

    void closeBrowser()
    {
        if (m_x.isRunning()) {
            for (const Window& window : visibleWindows(QStringLiteral("xlogo")))
                run(QStringLiteral("xdotool"), {"windowkill", window.id});
        }
    }

    // Sets _NET_SYSTEM_TRAY_COLORS on the tray's manager window, or removes it when empty.
    bool setTrayColours(const QList<uint32_t>& colours) const
    {
        xcb_connection_t* connection = xcb_connect(qPrintable(m_x.display()), nullptr);
        bool done = false;
        if (xcb_connection_has_error(connection) == 0) {
            const auto intern = [&](const char* name) {
                xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
                    connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr);
                const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
                free(reply);
                return atom;
            };
            const xcb_atom_t property = intern("_NET_SYSTEM_TRAY_COLORS");
            xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
                connection, xcb_get_selection_owner(connection, intern("_NET_SYSTEM_TRAY_S0")), nullptr);
            if (owner && owner->owner != XCB_WINDOW_NONE) {
                // Checked: the answer says the server has done it. Requests only flushed can be
                // dropped with the connection that closes right after.
                const xcb_void_cookie_t cookie =
                    colours.isEmpty()
                        ? xcb_delete_property_checked(connection, owner->owner, property)
                        : xcb_change_property_checked(connection, XCB_PROP_MODE_REPLACE, owner->owner,
                                                      property, XCB_ATOM_CARDINAL, 32,
                                                      uint32_t(colours.size()), colours.constData());
                xcb_generic_error_t* error = xcb_request_check(connection, cookie);
                done = error == nullptr;
                free(error);
            }
            free(owner);
        }
        xcb_disconnect(connection);
        return done;
    }

    // The window's bounding shape, in its own coordinates.
    QRegion boundingShape(const QString& id) const
    {
        xcb_connection_t* connection = xcb_connect(qPrintable(m_x.display()), nullptr);
        QRegion region;
        if (xcb_connection_has_error(connection) == 0) {
            const auto cookie =
                xcb_shape_get_rectangles(connection, xcb_window_t(id.toUInt()), XCB_SHAPE_SK_BOUNDING);
            if (auto* reply = xcb_shape_get_rectangles_reply(connection, cookie, nullptr)) {
                const xcb_rectangle_t* rectangles = xcb_shape_get_rectangles_rectangles(reply);
                for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply); ++i)
                    region +=
                        QRect(rectangles[i].x, rectangles[i].y, rectangles[i].width, rectangles[i].height);
                free(reply);
            }
        }
        xcb_disconnect(connection);
        return region;
    }

    TestSupport::XServer m_x; // gone last
    QString m_screenshotPath;
    std::unique_ptr<QProcess> m_openbox;
    std::unique_ptr<QProcess> m_trayer;
    std::unique_ptr<QProcess> m_app;
    Window m_trayIcon;
    QSize m_contentSize;
    QRect m_trialsTab;
    QRect m_thirdTile;
    QRect m_firstTile;
    QRect m_menuButton;
    QHash<QString, QRect> m_menuEntries;
    QTemporaryDir m_bin; // the stand-in browser and what it was given
};

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
