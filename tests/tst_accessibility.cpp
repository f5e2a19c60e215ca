// What a screen reader finds in the panel: the interface tree of the real views, walked in
// process, and the events the views send when what they show changes.
#include "desktop/DesktopServices.h"
#include "model/Demo.h"
#include "panel/NotchContainer.h"
#include "panel/NotchPanel.h"
#include "store/Store.h"
#include "support/FixedClock.h"
#include "support/TestEnvironment.h"
#include "support/ViewFixture.h"
#include "views/Animation.h"
#include "views/CapsuleButton.h"
#include "views/ErrorOverlay.h"
#include "views/Hero.h"
#include "views/PanelView.h"
#include "views/PostGrid.h"
#include "views/SettingsView.h"
#include "views/SummaryBar.h"
#include "views/TabBar.h"
#include "views/Tile.h"
#include "views/TopBar.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <functional>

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
            return of(view.tabBar()->button(Store::Tab::posted));
        if (key == QLatin1String("tab trials"))
            return of(view.tabBar()->button(Store::Tab::trials));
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
            << "tab posted" << QAccessible::PageTab << "posted 8" << QStringList{"selectable", "selected"}
            << QStringList{"invisible"} << QStringList{press};
        QTest::newRow("other tab") << "tab trials" << QAccessible::PageTab << "trial reels 4"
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

    void tabSwitchMovesTheSelection()
    {
        DemoPanel panel;
        QAccessibleInterface* trials = panel.node("tab trials");
        trials->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(panel.store.tab(), Store::Tab::trials);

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
        QStringList items;
        for (int i = 0; i < popup->childCount(); ++i) {
            if (popup->child(i)->role() == QAccessible::MenuItem)
                items.append(popup->child(i)->text(QAccessible::Name));
        }
        QCOMPARE(items, (QStringList{"Refresh now", "Settings…", "Quit Tallywick"}));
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

    // Last: it leaves a token in the keyring.
    void errorIsAnAlert()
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
        QCOMPARE(alert->role(), QAccessible::AlertMessage);
        QCOMPARE(alert->text(QAccessible::Name), view.errorOverlay()->message());
        QVERIFY(!alert->text(QAccessible::Name).isEmpty());
        QVERIFY(!alert->state().invisible);
    }

private:
    QList<QUrl> m_opened;
};

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
