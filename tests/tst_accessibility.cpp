// What a screen reader finds in the panel: the interface tree of the real views, walked in
// process, and the events the views send when what they show changes.
#include "desktop/DesktopServices.h"
#include "graph/Demo.h"
#include "panel/NotchContainer.h"
#include "panel/NotchPanel.h"
#include "store/Store.h"
#include "support/FixedClock.h"
#include "support/MustRun.h"
#include "support/Processes.h"
#include "support/TestEnvironment.h"
#include "support/ViewFixture.h"
#include "support/XServer.h"
#include "views/Animation.h"
#include "views/CapsuleButton.h"
#include "views/ErrorOverlay.h"
#include "views/Hero.h"
#include "views/PanelView.h"
#include "views/PostGrid.h"
#include "views/SettingsView.h"
#include "views/SummaryBar.h"
#include "views/TabBar.h"
#include "views/TextSizeChoice.h"
#include "views/Theme.h"
#include "views/Tile.h"
#include "views/TopBar.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

QAccessibleInterface* of(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// Every interface under `root`, each checked to name its parent as the one it was reached from.
QList<QAccessibleInterface*> walk(QAccessibleInterface* root)
{
    QList<QAccessibleInterface*> found{root};
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        if (!child) {
            QTest::qFail(
                qPrintable(
                    QStringLiteral("child %1 of %2 is missing").arg(i).arg(root->text(QAccessible::Name))),
                __FILE__, __LINE__);
            return found;
        }
        // An open menu is a popup window: like Qt's own, it names the application as its parent.
        QAccessibleInterface* up = child->role() == QAccessible::PopupMenu ? root : child->parent();
        if (up != root || root->indexOfChild(child) != i) {
            QTest::qFail(qPrintable("the tree does not lead back from " + child->text(QAccessible::Name)),
                         __FILE__, __LINE__);
            return found;
        }
        found += walk(child);
    }
    return found;
}

QStringList stateNames(QAccessible::State state)
{
    QStringList names;
    const std::pair<bool, const char*> all[] = {
        {bool(state.selected), "selected"},   {bool(state.selectable), "selectable"},
        {bool(state.invisible), "invisible"}, {bool(state.hasPopup), "hasPopup"},
        {bool(state.expanded), "expanded"},   {bool(state.collapsed), "collapsed"},
        {bool(state.readOnly), "readOnly"},   {bool(state.busy), "busy"},
        {bool(state.focused), "focused"},     {bool(state.pressed), "pressed"}};
    for (const auto& [set, name] : all) {
        if (set)
            names.append(QString::fromLatin1(name));
    }
    return names;
}

// A panel on the demo posts at a known time, shown offscreen as its own window.
struct DemoPanel {
    TestSupport::FixedClock clock;
    Store store{/*autoload=*/false};
    PanelView view{store};

    DemoPanel()
    {
        store.setPosts(Demo::posts());
        view.resize(view.sizeHint());
        view.show();
    }

    // A node by what the table calls it: "tab trials", "tile 3", "summary 1", …
    QAccessibleInterface* node(const QString& key)
    {
        const QStringList words = key.split(u' ');
        const int index = words.size() > 1 ? words[1].toInt() : -1;
        if (key == QLatin1String("window"))
            return of(&view);
        if (key == QLatin1String("caption"))
            return of(view.topBar())->child(0);
        if (key == QLatin1String("more"))
            return of(view.topBar()->menuButton());
        if (key == QLatin1String("hero"))
            return of(view.hero());
        if (key == QLatin1String("open"))
            return of(view.hero()->openButton());
        if (key == QLatin1String("tabs"))
            return of(view.tabBar());
        if (key == QLatin1String("tab posted"))
            return of(view.tabBar()->button(Tab::posted));
        if (key == QLatin1String("tab trials"))
            return of(view.tabBar()->button(Tab::trials));
        if (key == QLatin1String("grid"))
            return of(view.grid());
        if (words[0] == QLatin1String("tile"))
            return of(view.grid()->tiles().value(index));
        if (key == QLatin1String("summary"))
            return of(view.summaryBar());
        if (words[0] == QLatin1String("summary"))
            return of(view.summaryBar())->child(index);
        return nullptr;
    }
};

constexpr int kWaitMs = 20000;

// The real app on a private X display with AT-SPI on, read from outside the way Orca reads it:
// by tests/support/atspi_tree.py over the accessibility bus of the suite's private session bus.
class AtSpiSession {
public:
    ~AtSpiSession()
    {
        // The app first, so it leaves the bus in order.
        for (QProcess* process : {m_app.get(), m_launcher.get()})
            TestSupport::stopProcess(process);
    }

    // Why the session cannot run here, or empty once the panel is open and on the bus.
    QString start()
    {
        m_python = pythonWithPyatspi();
        if (m_python.isEmpty())
            return QStringLiteral(
                "no python3 with pyatspi (scripts/install-deps.sh installs python3-pyatspi)");
        QString launcher;
        for (const char* path :
             {"/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher"}) {
            if (QFile::exists(QString::fromLatin1(path)))
                launcher = QString::fromLatin1(path);
        }
        if (launcher.isEmpty())
            return QStringLiteral("no at-spi-bus-launcher (scripts/install-deps.sh installs at-spi2-core)");
        if (!m_x.start())
            return "Xvfb cannot start here: " + m_x.errorString();

        // The accessibility bus; its registry daemon starts on the first request.
        m_launcher = startProcess(launcher, {QStringLiteral("--launch-immediately")});
        QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
        if (!waitFor([&] { return bus->isServiceRegistered(QStringLiteral("org.a11y.Bus")).value(); }))
            return QStringLiteral("the accessibility bus did not come up");

        // The app, then the same command again, which opens its panel.
        m_app = startProcess(QStringLiteral(TALLYWICK_BINARY), {});
        if (!waitFor([&] { return !dump().isEmpty(); }))
            return QStringLiteral("the app never showed on the accessibility bus");
        toggle();
        if (!waitFor([&] { return panelShows(dump()); }))
            return QStringLiteral("the panel did not open");
        return {};
    }

    // The app's command run again: it opens the panel, or closes the open one.
    void toggle() const
    {
        QProcess toggle;
        toggle.setProcessEnvironment(environment());
        toggle.start(QStringLiteral(TALLYWICK_BINARY), {});
        toggle.waitForFinished(kWaitMs);
    }

    bool waitUntilPanelShows(bool shows) const
    {
        return waitFor([&] { return panelShows(dump()) == shows; });
    }

    // What the reader heard while `during` ran, until every kind of event in `kinds` came (a kind
    // may end in /ROLE).
    QList<QJsonObject> listen(const QStringList& kinds, const std::function<void()>& during) const
    {
        QProcess reader;
        reader.setProcessEnvironment(environment());
        reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        reader.start(m_python,
                     QStringList{QStringLiteral(TALLYWICK_SOURCE_DIR "/tests/support/atspi_tree.py"),
                                 QStringLiteral("Tallywick"), QStringLiteral("listen")} +
                         kinds);
        QByteArray output;
        QDeadlineTimer deadline(kWaitMs);
        while (!output.contains("listening") && !deadline.hasExpired() && reader.waitForReadyRead(200))
            output += reader.readAllStandardOutput();
        if (!output.contains("listening")) {
            reader.kill();
            reader.waitForFinished();
            return {};
        }
        during();
        if (!reader.waitForFinished(2 * kWaitMs)) {
            reader.kill();
            reader.waitForFinished();
        }
        return lines(output + reader.readAllStandardOutput());
    }

    // Every node of the app: path, role, name, states, actions and the parent's role.
    QList<QJsonObject> dump() const { return run({QStringLiteral("dump")}); }

    // Presses the node called `name` and returns what the reader heard until every kind of
    // event in `kinds` came.
    QList<QJsonObject> press(const QString& name, const QStringList& kinds) const
    {
        return run(QStringList{QStringLiteral("press"), name} + kinds);
    }

    // The first node of `role` whose name matches `name` (the whole name).
    static std::optional<QJsonObject> node(const QList<QJsonObject>& nodes, const QString& role,
                                           const QString& name = QStringLiteral(".*"))
    {
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(name));
        for (const QJsonObject& node : nodes) {
            if (node[u"role"].toString() == role && pattern.match(node[u"name"].toString()).hasMatch())
                return node;
        }
        return std::nullopt;
    }

    static QStringList strings(const QJsonObject& node, const char* key)
    {
        QStringList list;
        for (const QJsonValue& value : node[QLatin1String(key)].toArray())
            list.append(value.toString());
        return list;
    }

private:
    // A window of the app on screen, whatever role it claims, with its content: the panel hides
    // the content while it opens and shows it once it has settled.
    static bool panelShows(const QList<QJsonObject>& nodes)
    {
        const auto showing = [&](const auto& which) {
            return std::any_of(nodes.cbegin(), nodes.cend(), [&](const QJsonObject& node) {
                return which(node) && strings(node, "states").contains("showing");
            });
        };
        return showing([](const QJsonObject& node) { return node[u"path"].toString().count(u'/') == 1; }) &&
               showing([](const QJsonObject& node) { return node[u"role"].toString() == "tool bar"; });
    }

    static QString pythonWithPyatspi()
    {
        // The distribution's python has the distribution's pyatspi; a python of one's own may not.
        for (const QString& python : {QStringLiteral("/usr/bin/python3"),
                                      QStandardPaths::findExecutable(QStringLiteral("python3"))}) {
            if (python.isEmpty())
                continue;
            QProcess probe;
            probe.start(python, {QStringLiteral("-c"), QStringLiteral("import pyatspi")});
            if (probe.waitForFinished(kWaitMs) && probe.exitStatus() == QProcess::NormalExit &&
                probe.exitCode() == 0)
                return python;
        }
        return {};
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_x.display());
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        return environment;
    }

    std::unique_ptr<QProcess> startProcess(const QString& program, const QStringList& arguments) const
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment());
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start(program, arguments);
        process->waitForStarted(5000);
        return process;
    }

    QList<QJsonObject> run(const QStringList& arguments) const
    {
        QProcess reader;
        reader.setProcessEnvironment(environment());
        reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        reader.start(m_python,
                     QStringList{QStringLiteral(TALLYWICK_SOURCE_DIR "/tests/support/atspi_tree.py"),
                                 QStringLiteral("Tallywick")} +
                         arguments);
        // A press waits up to 20 s for its events.
        if (!reader.waitForFinished(2 * kWaitMs)) {
            reader.kill();
            reader.waitForFinished();
        }
        return lines(reader.readAllStandardOutput());
    }

    static QList<QJsonObject> lines(const QByteArray& output)
    {
        QList<QJsonObject> objects;
        for (const QByteArray& line : output.split('\n')) {
            const QJsonObject object = QJsonDocument::fromJson(line).object();
            if (!object.isEmpty() && !object.contains(u"error") && !object.contains(u"listening"))
                objects.append(object);
        }
        return objects;
    }

    static bool waitFor(const std::function<bool()>& condition)
    {
        QDeadlineTimer deadline(kWaitMs);
        while (!deadline.hasExpired()) {
            if (condition())
                return true;
            QTest::qWait(200);
        }
        return condition();
    }

    TestSupport::XServer m_x;
    QString m_python;
    std::unique_ptr<QProcess> m_launcher;
    std::unique_ptr<QProcess> m_app;
};

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::requireIsolatedHome();
        Animations::setInstant(true);
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Tallywick"));
        DesktopServices::setUrlOpener([this](const QUrl& url) {
            m_opened.append(url);
            return true;
        });
        // The demo posts' dates as read in one zone.
        qputenv("TZ", "UTC");
    }

    void init() { m_opened.clear(); }

    void demoPanelReads_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("states");    // set
        QTest::addColumn<QStringList>("notStates"); // not set
        QTest::addColumn<QStringList>("actions");   // offered, among others

        const QString press = QAccessibleActionInterface::pressAction();
        QTest::newRow("window") << "window" << QAccessible::Window << "Tallywick" << QStringList()
                                << QStringList{"invisible"} << QStringList();
        QTest::newRow("caption") << "caption" << QAccessible::Link << "demo data, log in with instagram"
                                 << QStringList{"readOnly"} << QStringList{"invisible"} << QStringList{press};
        QTest::newRow("more") << "more" << QAccessible::ButtonMenu << "More"
                              << QStringList{"hasPopup", "collapsed"} << QStringList{"expanded", "invisible"}
                              << QStringList{press};
        QTest::newRow("hero") << "hero" << QAccessible::Grouping
                              << "latest post, 13K views, Monday, Dec 14, 0.5 times typical, reach 9.3K "
                                 "accounts, 716 likes, 32 comments, 143 saves, 92 shares"
                              << QStringList() << QStringList{"invisible"} << QStringList();
        QTest::newRow("open") << "open" << QAccessible::PushButton << "Open" << QStringList()
                              << QStringList{"invisible"} << QStringList{press};
        QTest::newRow("tabs") << "tabs" << QAccessible::PageTabList << "" << QStringList() << QStringList()
                              << QStringList();
        QTest::newRow("selected tab")
            << "tab posted" << QAccessible::PageTab << "posted, 8 posts"
            << QStringList{"selectable", "selected"} << QStringList{"invisible"} << QStringList{press};
        QTest::newRow("other tab") << "tab trials" << QAccessible::PageTab << "trial reels, 4 posts"
                                   << QStringList{"selectable"} << QStringList{"selected"}
                                   << QStringList{press};
        QTest::newRow("grid") << "grid" << QAccessible::Grouping << "" << QStringList()
                              << QStringList{"invisible"} << QStringList();
        QTest::newRow("carousel tile")
            << "tile 0" << QAccessible::PushButton << "carousel, 13K views, 0.5 times typical, Monday, Dec 14"
            << QStringList() << QStringList{"invisible"} << QStringList{press};
        QTest::newRow("reel tile") << "tile 3" << QAccessible::PushButton
                                   << "reel, 156K views, 6.6 times typical, 53% skip, Tuesday, Dec 8"
                                   << QStringList() << QStringList{"invisible"} << QStringList{press};
        QTest::newRow("photo tile") << "tile 7" << QAccessible::PushButton
                                    << "photo, 19K views, 0.8 times typical, Saturday, Nov 28"
                                    << QStringList() << QStringList{"invisible"} << QStringList{press};
        QTest::newRow("summary") << "summary" << QAccessible::StatusBar
                                 << "361K views, 24K typical, 156K best" << QStringList() << QStringList()
                                 << QStringList();
        QTest::newRow("total") << "summary 0" << QAccessible::StaticText << "361K views"
                               << QStringList{"readOnly"} << QStringList() << QStringList();
        QTest::newRow("best") << "summary 2" << QAccessible::StaticText << "156K best"
                              << QStringList{"readOnly"} << QStringList() << QStringList();
    }

    void demoPanelReads()
    {
        QFETCH(QString, node);
        QFETCH(QAccessible::Role, role);
        QFETCH(QString, name);
        QFETCH(QStringList, states);
        QFETCH(QStringList, notStates);
        QFETCH(QStringList, actions);

        DemoPanel panel;
        QAccessibleInterface* iface = panel.node(node);
        QVERIFY(iface);
        QVERIFY2(walk(of(&panel.view)).contains(iface), "not reachable from the window");
        QCOMPARE(iface->role(), role);
        QCOMPARE(iface->text(QAccessible::Name), name);
        const QStringList set = stateNames(iface->state());
        for (const QString& state : states)
            QVERIFY2(set.contains(state), qPrintable(state + " missing from " + set.join(u',')));
        for (const QString& state : notStates)
            QVERIFY2(!set.contains(state), qPrintable(state + " set"));
        QAccessibleActionInterface* actionable = iface->actionInterface();
        const QStringList offered = actionable ? actionable->actionNames() : QStringList();
        for (const QString& action : actions)
            QVERIFY2(offered.contains(action), qPrintable(action + " missing from " + offered.join(u',')));
    }

    void openSaysWhatItOpens()
    {
        // Orca reads "Open push button" and then this: without it, nothing says what opens, or where.
        DemoPanel panel;
        QAccessibleInterface* iface = panel.node(QStringLiteral("open"));
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Opens the post on Instagram"));
        QCOMPARE(panel.node(QStringLiteral("tab posted"))->text(QAccessible::Description), QString());
    }

    void appWindowIsNamed()
    {
        NotchPanel window;
        QAccessibleInterface* iface = of(&window);
        QCOMPARE(iface->role(), QAccessible::Window);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Tallywick"));
    }

    void tilePressOpensThePost()
    {
        DemoPanel panel;
        const Tile* tile = panel.view.grid()->tiles().at(2);
        panel.node("tile 2")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(m_opened, QList<QUrl>{*tile->post().permalink});
    }

    // With history enough, a tile's badge is the momentum at its age, and the tile says so.
    void tileSaysItsMomentum_data()
    {
        QTest::addColumn<double>("multiple");
        QTest::addColumn<qint64>("age");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("hours") << 2.34 << qint64(6 * 3600 + 59) << "2.3 times usual at 6 hours";
        QTest::newRow("a minute") << 12.7 << qint64(30) << "12 times usual at 1 minute";
        QTest::newRow("an hour") << 1.0 << qint64(3600) << "1.0 times usual at 1 hour";
        QTest::newRow("days") << 0.46 << qint64(3 * 86400 + 5) << "0.5 times usual at 3 days";
    }

    void tileSaysItsMomentum()
    {
        QFETCH(double, multiple);
        QFETCH(qint64, age);
        QFETCH(QString, spoken);
        const Post reel = Demo::posts().at(3);
        Tile tile;
        tile.setContent(reel, QImage(), {multiple, Momentum::Reading{multiple, age, 48'000, 3}}, false);
        const QString name = of(&tile)->text(QAccessible::Name);
        QVERIFY2(name.contains(QStringLiteral(", ") + spoken + QStringLiteral(", ")), qPrintable(name));
        QVERIFY2(!name.contains(QStringLiteral("typical")), qPrintable(name));
    }

    void tabSwitchMovesTheSelection()
    {
        DemoPanel panel;
        QAccessibleInterface* trials = panel.node("tab trials");
        trials->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(panel.view.selectedTab().tab(), Tab::trials);

        QVERIFY(trials->state().selected);
        QVERIFY(!panel.node("tab posted")->state().selected);
        QCOMPARE(
            panel.node("hero")->text(QAccessible::Name),
            QStringLiteral("latest trial, 48K views, Wednesday, Dec 16, 2.8 times typical, skip rate 18% "
                           "swiped in 3s, 2.7K likes, 120 comments, 535 saves, 344 shares"));
        QCOMPARE(panel.node("tile 1")->text(QAccessible::Name),
                 QStringLiteral("trial reel, 23K views, 1.4 times typical, 32% skip, Sunday, Dec 13"));
        QVERIFY(walk(of(&panel.view)).contains(panel.node("tile 3")));
        QVERIFY(!panel.node("tile 4"));
    }

    void hoverRenamesTheHero()
    {
        DemoPanel panel;
        panel.view.setHovered(panel.view.grid()->tiles().at(3)->post());
        QCOMPARE(
            panel.node("hero")->text(QAccessible::Name),
            QStringLiteral("this post, 156K views, Tuesday, Dec 8, 6.6 times typical, skip rate 53% swiped "
                           "in 3s, 8.7K likes, 390 comments, 1.7K saves, 1.1K shares"));
    }

    void openMenuIsInTheTree()
    {
        DemoPanel panel;
        QAccessibleInterface* more = panel.node("more");
        QMenu* menu = panel.view.topBar()->menu();
        QVERIFY(!walk(of(&panel.view)).contains(of(menu)));

        more->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(menu->isVisible());
        QAccessibleInterface* popup = of(menu);
        QVERIFY(walk(of(&panel.view)).contains(popup));
        QCOMPARE(popup->role(), QAccessible::PopupMenu);
        QCOMPARE(popup->text(QAccessible::Name), QStringLiteral("Tallywick menu"));
        QStringList items;
        for (int i = 0; i < popup->childCount(); ++i) {
            if (popup->child(i)->role() == QAccessible::MenuItem)
                items.append(popup->child(i)->text(QAccessible::Name));
        }
        QCOMPARE(items, (QStringList{"Refresh now", "Settings…", "History", "Quit Tallywick"}));
        QVERIFY(more->state().expanded);

        menu->close();
        QTRY_VERIFY(!menu->isVisible());
        QVERIFY(!walk(of(&panel.view)).contains(popup));
        QVERIFY(more->state().collapsed);
    }

    void settingsControlsAreNamed()
    {
        DemoPanel panel;
        panel.view.setShowSettings(true);
        const QList<QAccessibleInterface*> tree = walk(of(&panel.view));

        QAccessibleInterface* close = of(panel.view.topBar()->closeButton());
        QVERIFY(tree.contains(close));
        QCOMPARE(close->role(), QAccessible::PushButton);
        QCOMPARE(close->text(QAccessible::Name), QStringLiteral("Close settings"));
        QVERIFY(!close->state().invisible);
        QVERIFY(panel.node("more")->state().invisible);

        QAccessibleInterface* field = of(panel.view.settingsView()->tokenField());
        QVERIFY(tree.contains(field));
        QCOMPARE(field->role(), QAccessible::EditableText);
        QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Access token"));

        close->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(!panel.view.showSettings());
    }

    // The sizes are one choice of three: radio buttons, the chosen one checked.
    void textSizesAreRadioButtons()
    {
        DemoPanel panel;
        panel.view.setShowSettings(true);
        const TextSizeChoice* choice = panel.view.settingsView()->textSizeChoice();
        const QList<QAccessibleInterface*> tree = walk(of(&panel.view));
        for (const Theme::TextSize size :
             {Theme::TextSize::standard, Theme::TextSize::large, Theme::TextSize::larger}) {
            QAccessibleInterface* iface = of(choice->button(size));
            QVERIFY(tree.contains(iface));
            QCOMPARE(iface->role(), QAccessible::RadioButton);
            QCOMPARE(iface->text(QAccessible::Name), TextSizeChoice::name(size));
            QVERIFY(iface->state().checkable);
            QCOMPARE(bool(iface->state().checked), size == Theme::TextSize::standard);
        }
    }

    void atSpiReadsThePanel_data()
    {
        QTest::addColumn<QString>("role"); // as AT-SPI names it
        QTest::addColumn<QString>("name"); // a pattern for the whole name
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<QStringList>("notStates");
        QTest::addColumn<QStringList>("actions");

        // The demo posts are dated from now, so dates are left open: a weekday, a day.
        const QString date =
            QStringLiteral("[^,]+, [^,]+(?:, \\d{4})?"); // the year for a post from another year
        QTest::newRow("window") << "frame"
                                << "Tallywick" << QStringList{"showing"} << QStringList() << QStringList();
        QTest::newRow("caption") << "link"
                                 << "demo data, log in with instagram" << QStringList{"showing"}
                                 << QStringList() << QStringList{"Press"};
        QTest::newRow("more") << "push button"
                              << "More" << QStringList{"showing", "collapsed"} << QStringList()
                              << QStringList{"Press"};
        QTest::newRow("hero")
            << "panel"
            << "latest post, 13K views, " + date +
                   ", 0\\.5 times typical, reach 9\\.3K accounts, 716 likes, 32 comments, 143 saves, "
                   "92 shares"
            << QStringList{"showing"} << QStringList() << QStringList();
        QTest::newRow("tile") << "push button"
                              << "carousel, 13K views, 0\\.5 times typical, " + date << QStringList{"showing"}
                              << QStringList() << QStringList{"Press"};
        QTest::newRow("reel tile") << "push button"
                                   << "reel, 156K views, 6\\.6 times typical, 53% skip, " + date
                                   << QStringList{"showing"} << QStringList() << QStringList{"Press"};
        QTest::newRow("selected tab") << "page tab"
                                      << "posted, 8 posts" << QStringList{"selectable", "selected", "showing"}
                                      << QStringList() << QStringList{"Press"};
        QTest::newRow("other tab") << "page tab"
                                   << "trial reels, 4 posts" << QStringList{"selectable", "showing"}
                                   << QStringList{"selected"} << QStringList{"Press"};
        QTest::newRow("summary") << "status bar"
                                 << "361K views, 24K typical, 156K best, updated .+" << QStringList{"showing"}
                                 << QStringList() << QStringList();
    }

    void atSpiReadsThePanel()
    {
        QFETCH(QString, role);
        QFETCH(QString, name);
        QFETCH(QStringList, states);
        QFETCH(QStringList, notStates);
        QFETCH(QStringList, actions);
        AtSpiSession* reader = atSpi();
        if (!reader)
            return;

        const std::optional<QJsonObject> found = AtSpiSession::node(reader->dump(), role, name);
        QVERIFY2(found, qPrintable("no " + role + " named " + name));
        const QStringList set = AtSpiSession::strings(*found, "states");
        for (const QString& state : states)
            QVERIFY2(set.contains(state), qPrintable(state + " missing from " + set.join(u',')));
        for (const QString& state : notStates)
            QVERIFY2(!set.contains(state), qPrintable(state + " set"));
        const QStringList offered = AtSpiSession::strings(*found, "actions");
        for (const QString& action : actions)
            QVERIFY2(offered.contains(action), qPrintable(action + " missing"));
    }

    void atSpiHearsTheTabSwitch()
    {
        AtSpiSession* reader = atSpi();
        if (!reader)
            return;
        const QList<QJsonObject> heard =
            reader->press(QStringLiteral("trial reels, 4 posts"),
                          {"object:state-changed:selected", "object:property-change:accessible-name"});
        const auto heardOne = [&](const QString& type, const QString& role, const QString& name, int detail) {
            return std::any_of(heard.cbegin(), heard.cend(), [&](const QJsonObject& event) {
                return event[u"type"].toString() == type && event[u"role"].toString() == role &&
                       event[u"name"].toString().startsWith(name) && event[u"detail"].toInt() == detail;
            });
        };
        QVERIFY(heardOne("object:state-changed:selected", "page tab", "trial reels, 4 posts", 1));
        QVERIFY(heardOne("object:property-change:accessible-name", "panel", "latest trial, 48K views, ", 0));

        const QList<QJsonObject> nodes = reader->dump();
        QVERIFY(
            AtSpiSession::strings(*AtSpiSession::node(nodes, "page tab", "trial reels, 4 posts"), "states")
                .contains("selected"));
        QVERIFY(!AtSpiSession::strings(*AtSpiSession::node(nodes, "page tab", "posted, 8 posts"), "states")
                     .contains("selected"));

        reader->press(QStringLiteral("posted, 8 posts"), {"object:state-changed:selected"});
    }

    void atSpiFindsTheOpenMenu()
    {
        AtSpiSession* reader = atSpi();
        if (!reader)
            return;
        reader->press(QStringLiteral("More"), {"object:state-changed:showing"});
        const QList<QJsonObject> nodes = reader->dump();
        const std::optional<QJsonObject> menu = AtSpiSession::node(nodes, "popup menu");
        QVERIFY2(menu, "the open menu is not in the tree");
        const QString bar = AtSpiSession::node(nodes, "tool bar")->value(u"path").toString();
        QVERIFY(menu->value(u"path").toString().startsWith(bar + u'/'));
        QStringList items;
        for (const QJsonObject& node : nodes) {
            if (node[u"role"].toString() == "menu item")
                items.append(node[u"name"].toString());
        }
        QCOMPARE(items, (QStringList{"Refresh now", "Settings…", "History", "Quit Tallywick"}));
        QCOMPARE(menu->value(u"name").toString(), QStringLiteral("Tallywick menu"));
    }

    // The reader hears the new size checked, on the page as it was before its rebuild.
    void atSpiHearsTheTextSizeChecked()
    {
        AtSpiSession* reader = atSpi();
        if (!reader)
            return;
        reader->press(QStringLiteral("demo data, log in with instagram"), {"object:state-changed:showing"});
        const QList<QJsonObject> nodes = reader->dump();
        const std::optional<QJsonObject> standard = AtSpiSession::node(nodes, "radio button", "Default");
        const std::optional<QJsonObject> large = AtSpiSession::node(nodes, "radio button", "Large");
        QVERIFY2(standard && large, "the text sizes are not radio buttons");
        QVERIFY(AtSpiSession::strings(*standard, "states").contains("checked"));
        QVERIFY(!AtSpiSession::strings(*large, "states").contains("checked"));

        const QList<QJsonObject> heard =
            reader->press(QStringLiteral("Large"), {"object:state-changed:checked"});
        QVERIFY(std::any_of(heard.cbegin(), heard.cend(), [](const QJsonObject& event) {
            return event[u"type"].toString() == "object:state-changed:checked" &&
                   event[u"role"].toString() == "radio button" && event[u"detail"].toInt() == 1;
        }));
        const QList<QJsonObject> after = reader->dump();
        QVERIFY(AtSpiSession::strings(*AtSpiSession::node(after, "radio button", "Large"), "states")
                    .contains("checked"));
        QVERIFY(!AtSpiSession::strings(*AtSpiSession::node(after, "radio button", "Default"), "states")
                     .contains("checked"));

        reader->press(QStringLiteral("Default"), {"object:state-changed:checked"});
        reader->press(QStringLiteral("Close settings"), {"object:state-changed:showing"});
    }

    // Last: it leaves a token in the keyring.
    void errorIsANotification()
    {
        TestSupport::FixedClock clock;
        Store store(/*autoload=*/false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        view.resize(view.sizeHint());
        view.show();
        QAccessibleInterface* alert = of(view.errorOverlay());
        QVERIFY(alert->state().invisible);

        TestSupport::signInUnreachable(store);
        QVERIFY(walk(of(&view)).contains(alert));
        QCOMPARE(alert->role(), QAccessible::Notification);
        QCOMPARE(alert->text(QAccessible::Name), view.errorOverlay()->message());
        QVERIFY(!alert->text(QAccessible::Name).isEmpty());
        QVERIFY(!alert->state().invisible);
    }

    // After the one above, whose token it keeps: the error was there before the panel opened, and
    // the reader hears it once the panel's window is active, once.
    void atSpiHearsTheErrorOnOpening()
    {
        m_atSpi.reset(); // one app on the session bus at a time
        {
            Store store(/*autoload=*/false);
            TestSupport::signInUnreachable(store);
        }
        AtSpiSession session;
        if (const QString problem = session.start(); !problem.isEmpty()) {
            TestSupport::skipUnlessRequired(problem, __FILE__, __LINE__);
            return;
        }
        std::optional<QJsonObject> alert;
        QTRY_VERIFY_WITH_TIMEOUT(
            (alert = AtSpiSession::node(session.dump(), "notification", ".+")).has_value(), kWaitMs);
        const QString error = alert->value(u"name").toString();
        session.toggle();
        QVERIFY(session.waitUntilPanelShows(false));

        const QList<QJsonObject> heard =
            session.listen({"object:state-changed:showing/notification"}, [&] { session.toggle(); });
        const auto shows = std::count_if(heard.cbegin(), heard.cend(), [&](const QJsonObject& event) {
            return event[u"type"].toString() == "object:state-changed:showing" &&
                   event[u"role"].toString() == "notification" && event[u"detail"].toInt() == 1 &&
                   event[u"name"].toString() == error;
        });
        QCOMPARE(shows, 1);
    }

    void cleanupTestCase() { m_atSpi.reset(); }

private:
    // The AT-SPI session, started by the first test that needs it; null after a skip.
    AtSpiSession* atSpi()
    {
        if (!m_atSpiTried) {
            m_atSpiTried = true;
            auto session = std::make_unique<AtSpiSession>();
            m_atSpiProblem = session->start();
            if (m_atSpiProblem.isEmpty())
                m_atSpi = std::move(session);
        }
        if (!m_atSpi)
            TestSupport::skipUnlessRequired(m_atSpiProblem, __FILE__, __LINE__);
        return m_atSpi.get();
    }

    QList<QUrl> m_opened;
    std::unique_ptr<AtSpiSession> m_atSpi;
    bool m_atSpiTried = false;
    QString m_atSpiProblem;
};

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
