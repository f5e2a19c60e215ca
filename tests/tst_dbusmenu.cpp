#include "support/BusListener.h"
#include "support/Events.h"
#include "support/MenuLayout.h"
#include "support/TestEnvironment.h"
#include "tray/DBusMenu.h"

#include <QAction>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QEventLoop>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <limits>
#include <memory>
#include <numeric>

using TestSupport::BusListener;
using TestSupport::collectMenu;
using TestSupport::MenuEntry;
using TestSupport::menuEntry;
using TestSupport::menuShape;

namespace {

constexpr int kWaitMs = 5000;
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr uint kUintMax = std::numeric_limits<uint>::max();
const QString kInterface = QLatin1String(DBusMenu::interfaceName);
const QString kPath = QLatin1String(DBusMenu::objectPath);
const QString kSeparator = QStringLiteral("---");

// A menu with one of every kind of entry, exported as a tray item exports its own.
struct Fixture {
    Fixture()
    {
        open = menu.addAction(QStringLiteral("&Open"));
        menu.addSeparator();
        more = menu.addMenu(QStringLiteral("&More"));
        more->addAction(QStringLiteral("Deep"));
        toggle = menu.addAction(QStringLiteral("Toggle"));
        toggle->setCheckable(true);
        toggle->setChecked(true);
        menu.addAction(QStringLiteral("Hidden"))->setVisible(false);
        menu.addAction(QStringLiteral("Disabled"))->setEnabled(false);
        exported = std::make_unique<DBusMenu>(&menu);
        registered = QDBusConnection::sessionBus().registerObject(kPath, exported.get(),
                                                                  QDBusConnection::ExportAdaptors);
    }
    ~Fixture()
    {
        if (registered)
            QDBusConnection::sessionBus().unregisterObject(kPath);
    }

    // Every entry's action, by the label a host reads.
    QHash<QString, QAction*> actions() const
    {
        QHash<QString, QAction*> found;
        QList<QAction*> pending = menu.actions();
        while (!pending.isEmpty()) {
            QAction* action = pending.takeFirst();
            found.insert(DBusMenu::label(action->text()), action);
            if (action->menu())
                pending.append(action->menu()->actions());
        }
        return found;
    }

    QMenu menu;
    QAction* open = nullptr;
    QMenu* more = nullptr;
    QAction* toggle = nullptr;
    std::unique_ptr<DBusMenu> exported;
    bool registered = false;
};

// An array of (id, properties) structures, read by hand: the properties are a{sv} for entries and
// as for the names of removed properties.
template <typename Entry> QList<Entry> entries(const QDBusArgument& argument)
{
    QList<Entry> list;
    argument.beginArray();
    while (!argument.atEnd()) {
        Entry entry;
        argument.beginStructure();
        argument >> entry.id >> entry.properties;
        argument.endStructure();
        list.append(entry);
    }
    argument.endArray();
    return list;
}

const auto items = entries<DBusMenuItem>;
const auto keys = entries<DBusMenuItemKeys>;

// Names, and the wire types behind them, as well as values: a host checks the types.
QString describe(const QVariantMap& properties)
{
    QStringList parts;
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it)
        parts.append(QStringLiteral("%1=%2:%3")
                         .arg(it.key(), it.value().toString(), QLatin1String(it.value().metaType().name())));
    return parts.join(u' ');
}

// An entry of the fixture named by label, resolved to its id when a call is made.
struct Named {
    QString label;
};

enum class Change {
    Disable,
    Rename,
    Hide,
    Uncheck,
    MakeCheckable,
    MakeUncheckable,
    ToolTipOnly,
    Add,
    Remove,
    Delete,
    MakeSeparator,
    AddToSubmenu,
    DeleteSubmenu,
    Several,
};

} // namespace

Q_DECLARE_METATYPE(Named)
Q_DECLARE_METATYPE(Change)

class TestDBusMenu : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::requireIsolatedHome();
        m_host = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("host")));
        QVERIFY(m_host->isConnected());
    }

    void init()
    {
        m_fixture = std::make_unique<Fixture>();
        QVERIFY(m_fixture->registered);
        readLabels();
    }

    void cleanup() { m_fixture.reset(); }

    void interfaceProperties()
    {
        const QDBusMessage reply =
            call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"), {kInterface});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        const auto properties = qdbus_cast<QVariantMap>(reply.arguments().value(0).value<QDBusArgument>());
        QCOMPARE(properties.value("Version").metaType(), QMetaType::fromType<uint>());
        QCOMPARE(properties.value("Version").toUInt(), 3u);
        QCOMPARE(properties.value("Status").toString(), QStringLiteral("normal"));
        QCOMPARE(properties.value("TextDirection").toString(), QStringLiteral("ltr"));
        QCOMPARE(properties.value("IconThemePath").toStringList(), QStringList());

        qApp->setLayoutDirection(Qt::RightToLeft);
        const QDBusMessage rtl = call(QStringLiteral("org.freedesktop.DBus.Properties"),
                                      QStringLiteral("Get"), {kInterface, QStringLiteral("TextDirection")});
        qApp->setLayoutDirection(Qt::LeftToRight);
        QCOMPARE(rtl.arguments().value(0).value<QDBusVariant>().variant().toString(), QStringLiteral("rtl"));
    }

    void layoutToAnyDepth_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<int>("depth");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("keys");

        const QString whole = QStringLiteral("(_Open, ---, _More(Deep), Toggle, Hidden, Disabled)");
        const QStringList all{"children-display", "enabled", "label",  "toggle-state",
                              "toggle-type",      "type",    "visible"};
        QTest::newRow("everything") << "" << -1 << QStringList() << whole << all;
        QTest::newRow("the menu alone") << "" << 0 << QStringList() << "" << QStringList{"children-display"};
        QTest::newRow("one level: the submenu's entries left out")
            << "" << 1 << QStringList() << "(_Open, ---, _More, Toggle, Hidden, Disabled)" << all;
        QTest::newRow("two levels") << "" << 2 << QStringList() << whole << all;
        QTest::newRow("far deeper than the menu") << "" << kIntMax << QStringList() << whole << all;
        QTest::newRow("any negative depth is everything") << "" << kIntMin << QStringList() << whole << all;
        QTest::newRow("from the submenu")
            << "_More" << -1 << QStringList() << "_More(Deep)"
            << QStringList{"children-display", "enabled", "label", "type", "visible"};
        QTest::newRow("a leaf") << "Deep" << -1 << QStringList() << "Deep"
                                << QStringList{"enabled", "label", "type", "visible"};
        QTest::newRow("the names GNOME asks for") << "" << -1 << QStringList{"type", "children-display"}
                                                  << whole << QStringList{"children-display", "type"};
        QTest::newRow("a name no entry has") << "" << -1 << QStringList{"x-none"} << whole << QStringList();
    }

    void layoutToAnyDepth()
    {
        QFETCH(QString, parent);
        QFETCH(int, depth);
        QFETCH(QStringList, names);
        QFETCH(QString, expected);
        QFETCH(QStringList, keys);

        const int parentId = parent.isEmpty() ? 0 : m_ids.value(parent, -1);
        const QDBusMessage reply = call(QStringLiteral("GetLayout"), {parentId, depth, names});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(reply.signature(), QStringLiteral("u(ia{sv}av)"));
        QCOMPARE(reply.arguments().at(0).toUInt(), m_fixture->exported->revision());
        const MenuEntry root = menuEntry(reply.arguments().at(1).value<QDBusArgument>());
        QCOMPARE(root.id, parentId);
        QCOMPARE(menuShape(root, m_labels), expected);

        QCOMPARE(TestSupport::menuPropertyNames(root), keys);
    }

    void entryProperties_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QVariantMap>("expected");

        const auto standard = [](const QString& label, bool enabled = true, bool visible = true) {
            return QVariantMap{{"type", QStringLiteral("standard")},
                               {"label", label},
                               {"enabled", enabled},
                               {"visible", visible}};
        };
        QTest::newRow("the menu itself")
            << "" << QVariantMap{{"children-display", QStringLiteral("submenu")}};
        QTest::newRow("an action") << "_Open" << standard("_Open");
        QTest::newRow("a separator") << kSeparator
                                     << QVariantMap{{"type", QStringLiteral("separator")},
                                                    {"enabled", true},
                                                    {"visible", true}};
        QVariantMap submenu = standard("_More");
        submenu.insert("children-display", QStringLiteral("submenu"));
        QTest::newRow("a submenu") << "_More" << submenu;
        QTest::newRow("in the submenu") << "Deep" << standard("Deep");
        QVariantMap toggle = standard("Toggle");
        toggle.insert("toggle-type", QStringLiteral("checkmark"));
        toggle.insert("toggle-state", 1);
        QTest::newRow("checked") << "Toggle" << toggle;
        // Qt disables what it hides.
        QTest::newRow("hidden") << "Hidden" << standard("Hidden", false, false);
        QTest::newRow("disabled") << "Disabled" << standard("Disabled", false, true);
    }

    void entryProperties()
    {
        QFETCH(QString, label);
        QFETCH(QVariantMap, expected);

        const int id = label.isEmpty() ? 0 : m_ids.value(label, -1);
        const QDBusMessage reply =
            call(QStringLiteral("GetGroupProperties"), {QVariant::fromValue(QList<int>{id}), QStringList()});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        const QList<DBusMenuItem> found = items(reply.arguments().at(0).value<QDBusArgument>());
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().id, id);
        QCOMPARE(describe(found.first().properties), describe(expected));

        // One at a time, as debugging tools ask.
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
            const QDBusMessage single = call(QStringLiteral("GetProperty"), {id, it.key()});
            QCOMPARE(single.type(), QDBusMessage::ReplyMessage);
            const QVariant value = single.arguments().at(0).value<QDBusVariant>().variant();
            QCOMPARE(describe({{it.key(), value}}), describe({{it.key(), it.value()}}));
        }
    }

    void labelsAsHostsReadThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");

        QTest::newRow("plain") << "Quit Tallywick"
                               << "Quit Tallywick";
        QTest::newRow("an access key") << "&Refresh now"
                                       << "_Refresh now";
        QTest::newRow("an underscore") << "snake_case"
                                       << "snake__case";
        QTest::newRow("an ampersand") << "Fish && Chips"
                                      << "Fish & Chips";
        QTest::newRow("an underscore as the access key") << "&_x"
                                                         << "__x";
        QTest::newRow("a trailing ampersand") << "Trailing &"
                                              << "Trailing ";
        QTest::newRow("a shortcut column") << "&Save\tCtrl+S"
                                           << "_Save";
        QTest::newRow("an ellipsis") << "Settings…"
                                     << "Settings…";
        QTest::newRow("empty") << ""
                               << "";
    }

    void labelsAsHostsReadThem()
    {
        QFETCH(QString, text);
        QFETCH(QString, label);

        m_fixture->open->setText(text);
        const int id = m_ids.value("_Open");
        const QDBusMessage reply = call(QStringLiteral("GetProperty"), {id, QStringLiteral("label")});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(reply.arguments().at(0).value<QDBusVariant>().variant().toString(), label);
    }

    void clickTriggersAfterTheReply()
    {
        QSignalSpy triggered(m_fixture->open, &QAction::triggered);
        QVERIFY(m_fixture->exported->handleEvent(m_ids.value("_Open"), QStringLiteral("clicked")));
        QCOMPARE(triggered.size(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(triggered.size(), 1, kWaitMs);

        QSignalSpy toggled(m_fixture->toggle, &QAction::toggled);
        const QDBusMessage reply =
            call(QStringLiteral("Event"), {m_ids.value("Toggle"), QStringLiteral("clicked"),
                                           QVariant::fromValue(QDBusVariant(0)), 0u});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE_WITH_TIMEOUT(toggled.size(), 1, kWaitMs);
        QCOMPARE(toggled.first().first().toBool(), false);
    }

    void hostileCalls_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<bool>("answered");

        const auto named = [](const char* label) { return QVariant::fromValue(Named{QLatin1String(label)}); };
        const QVariant clicked = QStringLiteral("clicked");
        const QVariant data = QVariant::fromValue(QDBusVariant(0));
        const QVariant structData =
            QVariant::fromValue(QDBusVariant(QVariant::fromValue(DBusMenuItemKeys{1, {"x"}})));

        QTest::newRow("layout under an unknown id")
            << "GetLayout" << QVariantList{999, -1, QStringList()} << false;
        QTest::newRow("layout under a negative id")
            << "GetLayout" << QVariantList{-1, -1, QStringList()} << false;
        QTest::newRow("layout asked with text")
            << "GetLayout" << QVariantList{"0", "-1", QStringList()} << false;
        QTest::newRow("layout with a huge name list")
            << "GetLayout" << QVariantList{0, kIntMax, QStringList(20'000, QStringLiteral("label"))} << true;
        QTest::newRow("property of an unknown id")
            << "GetProperty" << QVariantList{kIntMin, QStringLiteral("label")} << false;
        QTest::newRow("property the menu itself lacks")
            << "GetProperty" << QVariantList{0, QStringLiteral("label")} << false;
        QTest::newRow("property no entry has")
            << "GetProperty" << QVariantList{named("_Open"), QStringLiteral("x-secret")} << false;
        QTest::newRow("click on an unknown id") << "Event" << QVariantList{999, clicked, data, 0u} << false;
        QTest::newRow("click on the largest id")
            << "Event" << QVariantList{kIntMax, clicked, data, 0u} << false;
        QTest::newRow("hover") << "Event" << QVariantList{named("_Open"), "hovered", data, 0u} << true;
        QTest::newRow("an event nobody knows")
            << "Event" << QVariantList{named("_Open"), "x-explode", structData, kUintMax} << true;
        QTest::newRow("opening the menu itself") << "Event" << QVariantList{0, "opened", data, 0u} << true;
        QTest::newRow("click on the menu itself") << "Event" << QVariantList{0, clicked, data, 0u} << true;
        QTest::newRow("click on a separator")
            << "Event" << QVariantList{named("---"), clicked, data, 0u} << true;
        QTest::newRow("click on a hidden entry")
            << "Event" << QVariantList{named("Hidden"), clicked, data, 0u} << true;
        QTest::newRow("click on a disabled entry")
            << "Event" << QVariantList{named("Disabled"), clicked, data, 0u} << true;
        QTest::newRow("click on a submenu")
            << "Event" << QVariantList{named("_More"), clicked, data, 0u} << true;
        QTest::newRow("click without data") << "Event" << QVariantList{named("_Open"), clicked, 0u} << false;
        QTest::newRow("events of unknown ids only")
            << "EventGroup"
            << QVariantList{QVariant::fromValue(DBusMenuEventList{{999, "clicked", QDBusVariant(0), 0},
                                                                  {-1, "clicked", QDBusVariant(0), 0}})}
            << false;
        QTest::newRow("events of the wrong shape")
            << "EventGroup" << QVariantList{QVariant::fromValue(QList<int>{1, 2})} << false;
        QTest::newRow("about to show an unknown id") << "AboutToShow" << QVariantList{999} << false;
        QTest::newRow("about to show unknown ids only")
            << "AboutToShowGroup" << QVariantList{QVariant::fromValue(QList<int>{999, kIntMin})} << false;
        QList<int> many(1'000'000);
        std::iota(many.begin(), many.end(), 1000);
        QTest::newRow("about to show a million unknown ids")
            << "AboutToShowGroup" << QVariantList{QVariant::fromValue(many)} << false;
        QTest::newRow("properties of a million ids")
            << "GetGroupProperties" << QVariantList{QVariant::fromValue(many), QStringList()} << true;
        DBusMenuEventList unknownEvents;
        for (int id = 1000; id < 200'000; ++id)
            unknownEvents.append({id, QStringLiteral("clicked"), QDBusVariant(0), 0});
        QTest::newRow("events of many unknown ids")
            << "EventGroup" << QVariantList{QVariant::fromValue(unknownEvents)} << false;
        QTest::newRow("writing the version")
            << "Set"
            << QVariantList{kInterface, QStringLiteral("Version"), QVariant::fromValue(QDBusVariant(7u))}
            << false;
        QTest::newRow("a method nobody has") << "Explode" << QVariantList{} << false;
    }

    void hostileCalls()
    {
        QFETCH(QString, member);
        QFETCH(QVariantList, arguments);
        QFETCH(bool, answered);

        int triggered = 0;
        for (QAction* action : m_fixture->actions())
            connect(action, &QAction::triggered, this, [&triggered] { ++triggered; });
        for (QVariant& argument : arguments) {
            if (argument.metaType() == QMetaType::fromType<Named>())
                argument = m_ids.value(argument.value<Named>().label, -1);
        }

        const QString interface =
            member == u"Set" ? QStringLiteral("org.freedesktop.DBus.Properties") : kInterface;
        const QDBusMessage reply = call(interface, member, arguments);
        QCOMPARE(reply.type(), answered ? QDBusMessage::ReplyMessage : QDBusMessage::ErrorMessage);
        // Refused, not given up on: a call that takes the menu too long looks like an error too.
        QVERIFY2(reply.errorName() != u"org.freedesktop.DBus.Error.NoReply",
                 qPrintable(reply.errorMessage()));

        // A click goes out after the reply, so one would have landed by the next round trip.
        const QDBusMessage layout = call(QStringLiteral("GetLayout"), {0, -1, QStringList()});
        QCOMPARE(layout.type(), QDBusMessage::ReplyMessage);
        QCoreApplication::processEvents();
        QCOMPARE(triggered, 0);
        QCOMPARE(menuShape(menuEntry(layout.arguments().at(1).value<QDBusArgument>()), m_labels),
                 QStringLiteral("(_Open, ---, _More(Deep), Toggle, Hidden, Disabled)"));
        QCOMPARE(property(QStringLiteral("Version")).toUInt(), 3u);
    }

    void groupCalls()
    {
        const int open = m_ids.value("_Open");
        QSignalSpy triggered(m_fixture->open, &QAction::triggered);

        // Unknown ids are left out, repeated ones answered once.
        QDBusMessage reply =
            call(QStringLiteral("GetGroupProperties"),
                 {QVariant::fromValue(QList<int>{open, 999, open, 0, kIntMin}), QStringList{"label"}});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QList<DBusMenuItem> found = items(reply.arguments().at(0).value<QDBusArgument>());
        QCOMPARE(found.size(), 2);
        QCOMPARE(found.at(0).id, open);
        QCOMPARE(found.at(0).properties, (QVariantMap{{"label", QStringLiteral("_Open")}}));
        QCOMPARE(found.at(1).id, 0);
        QVERIFY(found.at(1).properties.isEmpty());

        // No ids: every entry.
        reply =
            call(QStringLiteral("GetGroupProperties"), {QVariant::fromValue(QList<int>()), QStringList()});
        found = items(reply.arguments().at(0).value<QDBusArgument>());
        QList<int> ids;
        for (const DBusMenuItem& item : found)
            ids.append(item.id);
        QList<int> expected = m_ids.values();
        expected.append(0);
        std::sort(ids.begin(), ids.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(ids, expected);

        // The known events are handled, each once; the unknown ids come back.
        const DBusMenuEvent click{open, QStringLiteral("clicked"), QDBusVariant(0), 0};
        DBusMenuEventList events(1000, click);
        events.append({999, QStringLiteral("clicked"), QDBusVariant(0), 0});
        events.append({999, QStringLiteral("hovered"), QDBusVariant(0), 0});
        reply = call(QStringLiteral("EventGroup"), {QVariant::fromValue(events)});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(qdbus_cast<QList<int>>(reply.arguments().at(0)), QList<int>{999});
        QTRY_COMPARE_WITH_TIMEOUT(triggered.size(), 1, kWaitMs);

        reply = call(QStringLiteral("AboutToShowGroup"), {QVariant::fromValue(QList<int>{0, 999, open})});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(reply.signature(), QStringLiteral("aiai"));
        QCOMPARE(qdbus_cast<QList<int>>(reply.arguments().at(0)), QList<int>());
        QCOMPARE(qdbus_cast<QList<int>>(reply.arguments().at(1)), QList<int>{999});

        reply = call(QStringLiteral("AboutToShow"), {0});
        QCOMPARE(reply.arguments(), QVariantList{false});
        QCoreApplication::processEvents();
        QCOMPARE(triggered.size(), 1);
    }

    void changesAreAnnounced_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QVariantMap>("updated");
        QTest::addColumn<QStringList>("removed");

        QTest::newRow("disabled") << Change::Disable << "_Open" << QVariantMap{{"enabled", false}}
                                  << QStringList();
        QTest::newRow("renamed") << Change::Rename << "_Open"
                                 << QVariantMap{{"label", QStringLiteral("_Reload")}} << QStringList();
        QTest::newRow("hidden") << Change::Hide << "_Open"
                                << QVariantMap{{"enabled", false}, {"visible", false}} << QStringList();
        QTest::newRow("unchecked") << Change::Uncheck << "Toggle" << QVariantMap{{"toggle-state", 0}}
                                   << QStringList();
        QTest::newRow("made checkable")
            << Change::MakeCheckable << "_Open"
            << QVariantMap{{"toggle-state", 0}, {"toggle-type", QStringLiteral("checkmark")}}
            << QStringList();
        QTest::newRow("no longer checkable") << Change::MakeUncheckable << "Toggle" << QVariantMap()
                                             << QStringList{"toggle-state", "toggle-type"};
        QTest::newRow("only its tooltip, which hosts never see")
            << Change::ToolTipOnly << "_Open" << QVariantMap() << QStringList();
    }

    void changesAreAnnounced()
    {
        QFETCH(Change, change);
        QFETCH(QString, target);
        QFETCH(QVariantMap, updated);
        QFETCH(QStringList, removed);

        BusListener listener;
        listen(listener);
        QAction* action = m_fixture->actions().value(target);
        QVERIFY(action);
        const int id = m_ids.value(target);
        const uint revision = m_fixture->exported->revision();
        switch (change) {
        case Change::Disable:
            action->setEnabled(false);
            break;
        case Change::Rename:
            action->setText(QStringLiteral("&Reload"));
            break;
        case Change::Hide:
            action->setVisible(false);
            break;
        case Change::Uncheck:
            action->setChecked(false);
            break;
        case Change::MakeCheckable:
            action->setCheckable(true);
            break;
        case Change::MakeUncheckable:
            action->setCheckable(false);
            break;
        case Change::ToolTipOnly:
            action->setToolTip(QStringLiteral("a tip"));
            break;
        default:
            QFAIL("not a property change");
        }

        // A change that shows is the only one heard; one that does not is passed over, and the
        // next visible change goes out alone.
        const bool silent = updated.isEmpty() && removed.isEmpty();
        QAction* marker = m_fixture->actions().value("Deep");
        if (silent) {
            QCoreApplication::processEvents();
            marker->setEnabled(false);
        }
        QTRY_COMPARE_WITH_TIMEOUT(listener.heard.size(), 1, kWaitMs);
        QCOMPARE(property(QStringLiteral("Version")).toUInt(), 3u); // every signal sent so far has come
        QCOMPARE(listener.heard.size(), 1);
        const QDBusMessage heard = listener.heard.first();
        QCOMPARE(heard.member(), QStringLiteral("ItemsPropertiesUpdated"));
        QCOMPARE(heard.signature(), QStringLiteral("a(ia{sv})a(ias)"));
        const QList<DBusMenuItem> changed = items(heard.arguments().at(0).value<QDBusArgument>());
        const QList<DBusMenuItemKeys> gone = keys(heard.arguments().at(1).value<QDBusArgument>());
        if (silent) {
            QCOMPARE(changed.size(), 1);
            QCOMPARE(changed.first().id, m_ids.value("Deep"));
            QCOMPARE(describe(changed.first().properties), describe({{"enabled", false}}));
            QVERIFY(gone.isEmpty());
        } else {
            QCOMPARE(changed.size(), updated.isEmpty() ? 0 : 1);
            if (!updated.isEmpty()) {
                QCOMPARE(changed.first().id, id);
                QCOMPARE(describe(changed.first().properties), describe(updated));
            }
            QCOMPARE(gone.size(), removed.isEmpty() ? 0 : 1);
            if (!removed.isEmpty()) {
                QCOMPARE(gone.first().id, id);
                QStringList names = gone.first().properties;
                names.sort();
                QCOMPARE(names, removed);
            }
        }
        // Properties alone leave the layout as it was.
        QCOMPARE(m_fixture->exported->revision(), revision);
    }

    void layoutChangesAreAnnounced_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("gone");

        QTest::newRow("an action added")
            << Change::Add << "(_Open, ---, _More(Deep), Toggle, Hidden, Disabled, Added)"
            << "";
        QTest::newRow("an action removed") << Change::Remove << "(---, _More(Deep), Toggle, Hidden, Disabled)"
                                           << "_Open";
        QTest::newRow("an action deleted") << Change::Delete << "(_Open, ---, _More(Deep), Hidden, Disabled)"
                                           << "Toggle";
        QTest::newRow("an action turned separator")
            << Change::MakeSeparator << "(---, ---, _More(Deep), Toggle, Hidden, Disabled)"
            << "";
        QTest::newRow("an entry added to the submenu")
            << Change::AddToSubmenu << "(_Open, ---, _More(Deep, Deeper), Toggle, Hidden, Disabled)"
            << "";
        QTest::newRow("the submenu deleted")
            << Change::DeleteSubmenu << "(_Open, ---, Toggle, Hidden, Disabled)"
            << "Deep";
        QTest::newRow("several changes at once")
            << Change::Several << "(_Open, ---, _More(Deep), Toggle, Hidden, Disabled, Added, Added too)"
            << "";
    }

    void layoutChangesAreAnnounced()
    {
        QFETCH(Change, change);
        QFETCH(QString, expected);
        QFETCH(QString, gone);

        BusListener listener;
        listen(listener);
        const uint revision = m_fixture->exported->revision();
        const int goneId = m_ids.value(gone, -1);
        switch (change) {
        case Change::Add:
            m_fixture->menu.addAction(QStringLiteral("Added"));
            break;
        case Change::Remove:
            m_fixture->menu.removeAction(m_fixture->open);
            break;
        case Change::Delete:
            delete m_fixture->toggle;
            break;
        case Change::MakeSeparator:
            m_fixture->open->setSeparator(true);
            break;
        case Change::AddToSubmenu:
            m_fixture->more->addAction(QStringLiteral("Deeper"));
            break;
        case Change::DeleteSubmenu:
            delete m_fixture->more;
            break;
        case Change::Several:
            m_fixture->menu.addAction(QStringLiteral("Added"));
            m_fixture->menu.addAction(QStringLiteral("Added too"));
            m_fixture->open->setEnabled(false);
            break;
        default:
            QFAIL("not a layout change");
        }

        QTRY_COMPARE_WITH_TIMEOUT(listener.heard.size(), 1, kWaitMs);
        const QDBusMessage reply = call(QStringLiteral("GetLayout"), {0, -1, QStringList()});
        QCOMPARE(listener.heard.size(), 1);
        const QDBusMessage heard = listener.heard.first();
        QCOMPARE(heard.member(), QStringLiteral("LayoutUpdated"));
        QCOMPARE(heard.signature(), QStringLiteral("ui"));
        QCOMPARE(heard.arguments().at(0).toUInt(), revision + 1);
        QCOMPARE(heard.arguments().at(1).toInt(), 0);

        QCOMPARE(reply.arguments().at(0).toUInt(), revision + 1);
        const MenuEntry root = menuEntry(reply.arguments().at(1).value<QDBusArgument>());
        QHash<int, QString> labels;
        QHash<QString, int> ids;
        collectMenu(root, labels, ids);
        QCOMPARE(menuShape(root, labels), expected);
        // Entries keep their ids; one that left has none any more.
        for (auto it = ids.constBegin(); it != ids.constEnd(); ++it) {
            if (m_ids.contains(it.key()) && it.key() != kSeparator)
                QCOMPARE(it.value(), m_ids.value(it.key()));
        }
        if (goneId != -1) {
            QVERIFY(!ids.values().contains(goneId));
            QCOMPARE(call(QStringLiteral("GetProperty"), {goneId, QStringLiteral("label")}).type(),
                     QDBusMessage::ErrorMessage);
            QCOMPARE(call(QStringLiteral("Event"),
                          {goneId, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u})
                         .type(),
                     QDBusMessage::ErrorMessage);
        }
    }

    // As a host that shows the menu on a click reads it: announced before its next GetLayout, no
    // entries while withheld, and every entry back (under new ids) once offered again.
    void withheldMenuHasNoEntries()
    {
        BusListener listener;
        listen(listener);
        const uint revision = m_fixture->exported->revision();
        const int open = m_ids.value(QStringLiteral("_Open"));
        QSignalSpy triggered(m_fixture->open, &QAction::triggered);

        m_fixture->exported->setWithheld(true);
        m_fixture->exported->setWithheld(true);
        QTRY_COMPARE_WITH_TIMEOUT(listener.heard.size(), 1, kWaitMs);
        QCOMPARE(listener.heard.first().member(), QStringLiteral("LayoutUpdated"));
        QCOMPARE(listener.heard.first().arguments().at(0).toUInt(), revision + 1);
        QDBusMessage reply = call(QStringLiteral("GetLayout"), {0, -1, QStringList()});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(reply.arguments().at(0).toUInt(), revision + 1);
        QCOMPARE(menuEntry(reply.arguments().at(1).value<QDBusArgument>()).children.size(), 0);
        reply =
            call(QStringLiteral("GetGroupProperties"), {QVariant::fromValue(QList<int>()), QStringList()});
        QCOMPARE(items(reply.arguments().at(0).value<QDBusArgument>()).size(), 1);
        // A click on an entry a host still shows from before does nothing.
        QCOMPARE(call(QStringLiteral("Event"),
                      {open, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u})
                     .type(),
                 QDBusMessage::ErrorMessage);
        // Changes meanwhile wait for the entries' return.
        m_fixture->menu.addAction(QStringLiteral("Added"));
        TestSupport::processPending();
        QCOMPARE(listener.heard.size(), 1);

        m_fixture->exported->setWithheld(false);
        QTRY_COMPARE_WITH_TIMEOUT(listener.heard.size(), 2, kWaitMs);
        QCOMPARE(listener.heard.last().member(), QStringLiteral("LayoutUpdated"));
        const QHash<int, QString> before = m_labels;
        readLabels();
        QCOMPARE(menuShape(menuEntry(call(QStringLiteral("GetLayout"), {0, -1, QStringList()})
                                         .arguments()
                                         .at(1)
                                         .value<QDBusArgument>()),
                           m_labels),
                 QStringLiteral("(_Open, ---, _More(Deep), Toggle, Hidden, Disabled, Added)"));
        QVERIFY(!before.contains(m_ids.value(QStringLiteral("_Open"))));
        QCOMPARE(
            call(QStringLiteral("Event"), {m_ids.value(QStringLiteral("_Open")), QStringLiteral("clicked"),
                                           QVariant::fromValue(QDBusVariant(0)), 0u})
                .type(),
            QDBusMessage::ReplyMessage);
        QTRY_COMPARE_WITH_TIMEOUT(triggered.size(), 1, kWaitMs);
    }

    void menuDeletedFirst()
    {
        auto menu = std::make_unique<QMenu>();
        menu->addAction(QStringLiteral("Gone soon"));
        DBusMenu exported(menu.get());
        menu.reset();
        QCOMPARE(exported.ids(), QList<int>{0});
        QVERIFY(!exported.handleEvent(1, QStringLiteral("clicked")));
        const std::optional<DBusMenuLayoutItem> layout = exported.layout(0, -1, {});
        QVERIFY(layout);
        QVERIFY(layout->children.isEmpty());
    }

private:
    void readLabels()
    {
        m_labels.clear();
        m_ids.clear();
        const QDBusMessage reply = call(QStringLiteral("GetLayout"), {0, -1, QStringList()});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        collectMenu(menuEntry(reply.arguments().at(1).value<QDBusArgument>()), m_labels, m_ids);
    }

    void listen(BusListener& listener)
    {
        const QString service = QDBusConnection::sessionBus().baseService();
        for (const char* signal : {"LayoutUpdated", "ItemsPropertiesUpdated"})
            QVERIFY(m_host->connect(service, kPath, kInterface, QLatin1String(signal), &listener,
                                    SLOT(hear(QDBusMessage))));
        // A round trip after subscribing: the bus has the match rules before anything changes.
        QCOMPARE(property(QStringLiteral("Status")).toString(), QStringLiteral("normal"));
    }

    QDBusMessage call(const QString& member, const QVariantList& arguments) const
    {
        return call(kInterface, member, arguments);
    }

    // A call from the host's connection. The menu answers from this thread, so the event loop runs
    // while the call is out; a hang fails the test instead of blocking it.
    QDBusMessage call(const QString& interface, const QString& member, const QVariantList& arguments) const
    {
        QDBusMessage message = QDBusMessage::createMethodCall(QDBusConnection::sessionBus().baseService(),
                                                              kPath, interface, member);
        message.setArguments(arguments);
        QDBusPendingCallWatcher pending(m_host->asyncCall(message, kWaitMs));
        if (!pending.isFinished()) {
            QEventLoop loop;
            connect(&pending, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
            QTimer::singleShot(kWaitMs * 2, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return pending.reply();
    }

    QVariant property(const QString& name) const
    {
        const QDBusMessage reply = call(QStringLiteral("org.freedesktop.DBus.Properties"),
                                        QStringLiteral("Get"), {kInterface, name});
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }

    std::unique_ptr<QDBusConnection> m_host;
    std::unique_ptr<Fixture> m_fixture;
    QHash<int, QString> m_labels;
    QHash<QString, int> m_ids;
};

QTEST_MAIN(TestDBusMenu)
#include "tst_dbusmenu.moc"
