/*
 * Drives the tray item from the outside, over a real session bus, the way a desktop shell would. A
 * second bus connection plays the shell and carries a fake watcher; a test starts that watcher,
 * builds a TrayItem, waits for its registration and takes from it the service name that later
 * calls are addressed to. Results are read back as bus replies, as signals heard on the shell's
 * connection, and as Qt signals of the TrayItem itself. Both ends live on one thread, so a wait
 * has to keep the event loop running or the item could never answer. Small readers at the top
 * decode pixmaps by hand, and the private helpers at the bottom build calls, wait for replies and
 * fetch the menu.
 */
#include "store/Store.h"
#include "support/BusListener.h"
#include "support/DrivenClock.h"
#include "support/Events.h"
#include "support/FakeWatcher.h"
#include "support/MenuLayout.h"
#include "support/Posts.h"
#include "support/TestEnvironment.h"
#include "support/Timers.h"
#include "tray/DBusMenu.h"
#include "tray/StatusNotifierItem.h"
#include "tray/TrayItem.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

#include <functional>
#include <limits>
#include <memory>

using TestSupport::BusListener;
using TestSupport::FakeWatcher;
using TestSupport::MenuEntry;
using TestSupport::menuEntry;
using TestSupport::menuShape;
using TestSupport::post;

namespace {

// The upper limit of a wait, not a delay: the QTRY macros go on as soon as their condition holds.
// call() also uses it as the bus timeout.
constexpr int kWaitMs = 5000;
// The ends of the range a D-Bus "i" can carry; hostileCalls sends them as coordinates to provoke
// overflow and points off every screen.
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();
const QString kItemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kMenuInterface = QLatin1String(DBusMenu::interfaceName);

// Every XAyatanaNewLabel a host would hear, as (label, guide).
class LabelListener : public QObject {
    Q_OBJECT
public:
    // One {label, guide} pair for each signal, in order of arrival, so comparing the whole list
    // checks count, order and contents at once.
    QList<QStringList> heard;

public Q_SLOTS:
    // The parameter types have to match the SLOT(newLabel(QString, QString)) string given to
    // QDBusConnection::connect, which finds the slot by its signature at run time; a mismatch
    // shows as a failed connect, not as a build error.
    void newLabel(const QString& label, const QString& guide) { heard.append({label, guide}); }
};

// One element of an a(iiay) array: two int32 sizes, then the pixels row after row without padding,
// four bytes each.
struct Image {
    int width = 0;
    int height = 0;
    QByteArray bytes;
};

// Read by hand rather than with the item's own operators, so a mistake there cannot cancel out.
QList<Image> images(const QDBusArgument& argument)
{
    // Reading moves the cursor of the argument past the whole array. labelFollowsThePosts depends
    // on that to get over the pixmaps in the middle of the tooltip structure, even though it drops
    // the result.
    QList<Image> list;
    argument.beginArray();
    while (!argument.atEnd()) {
        Image image;
        argument.beginStructure();
        // The order of the reads is the order of the fields on the wire. A field left out or
        // swapped would leave the cursor in the wrong place for the rest of the array.
        argument >> image.width >> image.height >> image.bytes;
        argument.endStructure();
        list.append(image);
    }
    argument.endArray();
    return list;
}

// The D-Bus signature of a value as it came off the bus.
QString signatureOf(const QVariant& value)
{
    // Arrays and structures that QtDBus has no ready type for arrive as an undecoded
    // QDBusArgument, which knows the signature of its own contents. Basic values arrive as plain
    // Qt types and are mapped back: QString gives "s", int gives "i", bool gives "b",
    // QDBusObjectPath gives "o".
    if (value.metaType() == QMetaType::fromType<QDBusArgument>())
        return value.value<QDBusArgument>().currentSignature();
    return QString::fromLatin1(QDBusMetaType::typeToSignature(value.metaType()));
}

// The pixel at (x, y) as its four bytes on the wire.
QByteArray pixelBytes(const Image& image, int x, int y)
{
    // Rows follow one another, so in a 16 pixel wide image the pixel (3, 2) starts at byte (2 * 16
    // + 3) * 4 = 140. The cast comes before the multiplication so the offset is worked out in
    // qsizetype. Nothing checks x and y: they must lie inside the image.
    return image.bytes.mid((qsizetype(y) * image.width + x) * 4, 4);
}

// The colour of the first opaque pixel of the largest image: the tint, where the edges blend.
QColor opaqueColour(const QVariant& pixmaps)
{
    // Taking the last image as the largest holds because the sizes come in ascending order, which
    // propertiesOverTheBus verifies.
    const QList<Image> list = images(pixmaps.value<QDBusArgument>());
    if (list.isEmpty())
        return {};
    const Image& large = list.last();
    for (int y = 0; y < large.height; ++y) {
        for (int x = 0; x < large.width; ++x) {
            const QByteArray argb = pixelBytes(large, x, y);
            // The cast to uchar matters where char is signed: there the byte 0xFF is -1 and would
            // not equal 255. Partly transparent pixels are passed over, since only full alpha is
            // sure to carry the unblended colour.
            if (uchar(argb.at(0)) == 0xFF)
                return QColor(uchar(argb.at(1)), uchar(argb.at(2)), uchar(argb.at(3)));
        }
    }
    // Without an image or an opaque pixel the colour is invalid, which equals none of the valid
    // colours the callers compare with, so the comparison fails instead of reading past the data.
    return {};
}

// Replaces the whole file, so the foreground given here is the one entry in it; "35,38,41" becomes
// the line ForegroundNormal=35,38,41. QFile closes when the function returns, so the new text is
// out before a caller announces the change. A failed open or a short write gives false.
bool writeKdeglobals(const QByteArray& foreground)
{
    QFile file(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/kdeglobals"));
    const QByteArray text = "[Colors:Window]\nForegroundNormal=" + foreground + '\n';
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

} // namespace

// QTest runs each private slot as a test, once per row where a slot of the same name with _data
// supplies rows. init() and cleanup() surround every row, so each one gets a new watcher with an
// empty list of registrations, while the shell's connection stays open for the whole run.
class TestStatusNotifier : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Has to come first: later tests write below XDG_CONFIG_HOME and delete folders below
        // XDG_DATA_HOME. A failure in initTestCase keeps the other tests from running.
        TestSupport::requireIsolatedHome();
        // The shell's watcher sits on a connection of its own, so the item reaches it over the bus
        // as it would reach a shell, and the bus, not this process, says who owns which name.
        m_shell = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("shell")));
        QVERIFY(m_shell->isConnected());
        // Two different unique names prove that there are two connections. With one shared
        // connection the calls would not cross the bus, and the sender checked in
        // registersWithTheWatcher would mean nothing.
        QVERIFY(m_shell->baseService() != QDBusConnection::sessionBus().baseService());
    }

    // Makes the watcher but does not start it. Each test decides when to call start(), because an
    // item built before the watcher appears behaves differently from one built after it.
    void init() { m_watcher = std::make_unique<FakeWatcher>(*m_shell); }
    // Runs after a failed test too, so a watcher left running by a failed check does not reach the
    // next row. By then the TrayItem, a local of the test, is already gone.
    void cleanup() { m_watcher.reset(); }

    void registersWithTheWatcher()
    {
        // The watcher is up before the TrayItem is built, so the item can choose the notifier in
        // its constructor: the next checks read that choice without waiting.
        QVERIFY(m_watcher->start());
        TrayItem tray;
        QVERIFY(tray.usesStatusNotifier());
        QVERIFY(TrayItem::isAvailable());
        // The registration is a bus call to an object on this same thread, so it can only arrive
        // while the event loop runs, which the QTRY macro sees to.
        QTRY_COMPARE_WITH_TIMEOUT(m_watcher->registrations.size(), 1, kWaitMs);

        const FakeWatcher::Registration registration = m_watcher->registrations.first();
        // The name is made of the process id and a number: with process id 4242,
        // org.kde.StatusNotifierItem-4242-1 matches. The anchors reject anything before or after
        // it, and the dots are escaped so they match dots alone.
        const QRegularExpression name(QStringLiteral("^org\\.kde\\.StatusNotifierItem-%1-[0-9]+$")
                                          .arg(QCoreApplication::applicationPid()));
        QVERIFY2(name.match(registration.service).hasMatch(), qPrintable(registration.service));
        // The name it hands over is its own, owned by the connection that registered it.
        QCOMPARE(registration.sender, QDBusConnection::sessionBus().baseService());
        // Asks the bus itself through the shell's connection, so the answer does not depend on
        // what the item believes about its own name.
        QCOMPARE(m_shell->interface()->serviceOwner(registration.service).value(), registration.sender);
        // With a notifier in use there must be no XEmbed icon beside it, or the user would see
        // two.
        QVERIFY(!tray.findChild<QSystemTrayIcon*>());
    }

    void propertiesOverTheBus()
    {
        QVERIFY(m_watcher->start());
        TrayItem tray;
        QTRY_COMPARE_WITH_TIMEOUT(m_watcher->registrations.size(), 1, kWaitMs);
        const QString service = m_watcher->registrations.first().service;

        const QDBusMessage reply =
            call(method(service, kPropertiesInterface, QStringLiteral("GetAll"), {kItemInterface}));
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        // The reply body is a{sv}, which arrives undecoded and has to be cast. Values that are
        // themselves arrays or structures, such as IconPixmap, stay QDBusArguments inside the map
        // and are read further down.
        const auto properties = qdbus_cast<QVariantMap>(reply.arguments().value(0).value<QDBusArgument>());

        QCOMPARE(properties.value("Id").toString(), QStringLiteral("tallywick"));
        QCOMPARE(properties.value("Category").toString(), QStringLiteral("ApplicationStatus"));
        QCOMPARE(properties.value("Title").toString(), QStringLiteral("Tallywick"));
        QCOMPARE(properties.value("Status").toString(), QStringLiteral("Active"));
        // The type is checked apart from the value because toInt() gives 0 for a missing property
        // and for other number types as well, so the next line alone would prove little.
        QCOMPARE(properties.value("WindowId").metaType(), QMetaType::fromType<int>());
        QCOMPARE(properties.value("WindowId").toInt(), 0);
        // Comparing with a QVariant checks the type along with the value; an absent property is an
        // invalid variant and fails here, where toBool() would have passed it.
        QCOMPARE(properties.value("ItemIsMenu"), QVariant(false));
        QCOMPARE(properties.value("Menu").value<QDBusObjectPath>().path(),
                 QLatin1String(DBusMenu::objectPath));
        QCOMPARE(properties.value("XAyatanaLabel").toString(), QString());
        // An absent property would read as an empty string here too. That all four are present,
        // and are strings, is covered by propertiesTypedFromRegistration.
        for (const char* empty :
             {"OverlayIconName", "AttentionIconName", "AttentionMovieName", "IconThemePath"})
            QVERIFY2(properties.value(empty).toString().isEmpty(), empty);

        // The symbol at every tray size, each pixel four bytes, alpha first.
        const auto pixmapArgument = properties.value("IconPixmap").value<QDBusArgument>();
        QCOMPARE(pixmapArgument.currentSignature(), QStringLiteral("a(iiay)"));
        const QList<Image> pixmaps = images(pixmapArgument);
        QList<int> sizes;
        for (const Image& image : pixmaps) {
            QCOMPARE(image.width, image.height);
            // A 16 pixel image must have 16 * 16 * 4 = 1024 bytes and a 64 pixel one 16384. A host
            // that trusts the two sizes would read past shorter data.
            QCOMPARE(image.bytes.size(), qsizetype(image.width) * image.height * 4);
            sizes.append(image.width);
        }
        // Compares the order as well as the set. opaqueColour and the checks below take the last
        // image for the largest.
        QCOMPARE(sizes, (QList<int>{16, 22, 24, 32, 48, 64}));
        const Image& large = pixmaps.last();
        QCOMPARE(pixelBytes(large, 0, 0).at(0), '\0'); // a see-through corner
        // Full alpha, then 0xF2 for red, green and blue. With the alpha byte last the same pixel
        // would be F2 F2 F2 FF and would not match. The three colour bytes are equal, so their own
        // order is told apart by followsPlasmaColourScheme, whose 35, 38, 41 differ.
        const QByteArray solidTint("\xFF\xF2\xF2\xF2", 4);
        bool solid = false;
        // The flag stands in both conditions so that the first hit ends both loops; otherwise a
        // later row would overwrite it with false.
        for (int y = 0; y < large.height && !solid; ++y) {
            for (int x = 0; x < large.width && !solid; ++x)
                solid = pixelBytes(large, x, y) == solidTint;
        }
        QVERIFY2(solid, "no opaque pixel of the tint in ARGB order");
        QVERIFY(images(properties.value("OverlayIconPixmap").value<QDBusArgument>()).isEmpty());
        QVERIFY(images(properties.value("AttentionIconPixmap").value<QDBusArgument>()).isEmpty());

        const auto toolTip = properties.value("ToolTip").value<QDBusArgument>();
        QCOMPARE(toolTip.currentSignature(), QStringLiteral("(sa(iiay)ss)"));
    }

    // A host reads the item the moment it registers; GNOME's drops an item when a property is
    // missing or of another type than the interface says. Each property is asked for from inside
    // the watcher's handling of the registration, before anything else of the item runs.
    void propertiesTypedFromRegistration_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("signature");
        // The types the interface asks for, in D-Bus notation: "s" is a string, "i" an int32, "b"
        // a boolean, "o" an object path, and a(iiay) an array of width, height and bytes. A
        // property added to the item needs a row here to be covered.
        const QList<std::pair<const char*, const char*>> properties{
            {"Id", "s"},
            {"Category", "s"},
            {"Title", "s"},
            {"Status", "s"},
            {"WindowId", "i"},
            {"IconName", "s"},
            {"IconThemePath", "s"},
            {"IconPixmap", "a(iiay)"},
            {"OverlayIconName", "s"},
            {"OverlayIconPixmap", "a(iiay)"},
            {"AttentionIconName", "s"},
            {"AttentionIconPixmap", "a(iiay)"},
            {"AttentionMovieName", "s"},
            {"ToolTip", "(sa(iiay)ss)"},
            {"ItemIsMenu", "b"},
            {"Menu", "o"},
            {"XAyatanaLabel", "s"},
            {"XAyatanaLabelGuide", "s"},
        };
        for (const auto& [name, signature] : properties)
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(signature);
    }

    void propertiesTypedFromRegistration()
    {
        QFETCH(QString, name);
        QFETCH(QString, signature);

        std::unique_ptr<QDBusPendingCallWatcher> get, getAll, introspect;
        // Set before start(), so the handler is in place for the very first registration.
        m_watcher->onRegistration = [&](const QString& service) {
            // The calls go out for the first registration alone. A second one would replace
            // watchers that are still waiting for their replies.
            if (get)
                return;
            // The call is sent without waiting. This code runs inside the handling of the
            // registration, and the item answers from the same thread, so blocking here would hold
            // up the very answer it waits for. The replies come in once control is back in the
            // event loop.
            get = std::make_unique<QDBusPendingCallWatcher>(m_shell->asyncCall(
                method(service, kPropertiesInterface, QStringLiteral("Get"), {kItemInterface, name})));
            getAll = std::make_unique<QDBusPendingCallWatcher>(m_shell->asyncCall(
                method(service, kPropertiesInterface, QStringLiteral("GetAll"), {kItemInterface})));
            introspect = std::make_unique<QDBusPendingCallWatcher>(
                m_shell->asyncCall(method(service, QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                          QStringLiteral("Introspect"), {})));
        };
        QVERIFY(m_watcher->start());
        TrayItem tray;
        tray.setHeadline(48'200);
        // The pointer is tested first because it stays null until the item has registered; the
        // other two are set in the same handler, so they exist whenever it does.
        QTRY_VERIFY_WITH_TIMEOUT(get && get->isFinished() && getAll->isFinished() && introspect->isFinished(),
                                 kWaitMs);

        const QDBusMessage one = get->reply();
        QVERIFY2(one.type() == QDBusMessage::ReplyMessage, qPrintable(one.errorMessage()));
        // Get wraps its result in a variant, so the message has the signature "v" whatever the
        // property is. The property's own type shows once the QDBusVariant is opened, as on the
        // next line.
        QCOMPARE(one.signature(), QStringLiteral("v"));
        QCOMPARE(signatureOf(one.arguments().value(0).value<QDBusVariant>().variant()), signature);

        const QDBusMessage all = getAll->reply();
        QVERIFY2(all.type() == QDBusMessage::ReplyMessage, qPrintable(all.errorMessage()));
        const auto properties = qdbus_cast<QVariantMap>(all.arguments().value(0).value<QDBusArgument>());
        // Tests presence apart from type, so a property left out of GetAll fails as missing and
        // not as one with an odd signature.
        QVERIFY(properties.contains(name));
        QCOMPARE(signatureOf(properties.value(name)), signature);

        // What the item declares is what it sends.
        QXmlStreamReader xml(introspect->reply().arguments().value(0).toString());
        QString declared;
        bool inItem = false;
        // Each opening interface tag sets the flag anew, so a property of the same name under
        // another interface is not taken for the item's. If nothing matches, the declared type
        // stays empty and the comparison at the end fails. Malformed XML ends the loop as well,
        // since atEnd() is true after an error.
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"interface")
                inItem = xml.attributes().value(QStringLiteral("name")) == kItemInterface;
            else if (inItem && xml.name() == u"property" &&
                     xml.attributes().value(QStringLiteral("name")) == name)
                declared = xml.attributes().value(QStringLiteral("type")).toString();
        }
        QCOMPARE(declared, signature);
    }

    // GNOME answers a click with the menu; the host says so with the menu's "opened" event. Its
    // AboutToShow comes ahead of any showing too, and says nothing.
    void hostOpeningTheMenu_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<int>("opened");
        // Event takes an id, a name, a variant and a uint32 timestamp. D-Bus has no null, so the
        // unused variant carries an int 0, and the timestamp needs its u suffix: a plain 1 would
        // be sent as "i" and not fit the method.
        const QVariant none = QVariant::fromValue(QDBusVariant(0));
        QTest::newRow("opened") << "Event" << QVariantList{0, "opened", none, 1u} << 1;
        QTest::newRow("closed") << "Event" << QVariantList{0, "closed", none, 1u} << 0;
        // The id 0 is the root, the menu as a whole. The same event on an entry's id is not the
        // opening of the menu and must not be reported.
        QTest::newRow("an entry opened") << "Event" << QVariantList{2, "opened", none, 1u} << 0;
        QTest::newRow("about to show") << "AboutToShow" << QVariantList{0} << 0;
    }

    void hostOpeningTheMenu()
    {
        QFETCH(QString, member);
        QFETCH(QVariantList, arguments);
        QFETCH(int, opened);

        QVERIFY(m_watcher->start());
        TrayItem tray;
        QTRY_COMPARE_WITH_TIMEOUT(m_watcher->registrations.size(), 1, kWaitMs);
        const QString service = m_watcher->registrations.first().service;
        QSignalSpy menuOpened(&tray, &TrayItem::menuOpened);
        // Every row expects a reply, the ones that report nothing included: an event without
        // effect is not an error.
        QCOMPARE(call(menuMethod(service, member, arguments)).type(), QDBusMessage::ReplyMessage);
        // The pending work runs before the count, so a signal sent late would still be seen in the
        // rows that expect none.
        TestSupport::processPending();
        QCOMPARE(menuOpened.size(), opened);
        QVERIFY(!tray.menu()->isVisible());
    }

    // Xfce's item passes both clicks of a double click on: one click for the panel.
    void doubleActivateIsOneClick()
    {
        // Both are declared before the tray so that they outlive it. With the clock moved by hand,
        // the borders at 199 and 200 ms are exact and do not depend on how fast the bus is.
        const TestSupport::DoubleClickInterval interval(200);
        const TestSupport::DrivenClock clock;

        QVERIFY(m_watcher->start());
        TrayItem tray;
        QTRY_COMPARE_WITH_TIMEOUT(m_watcher->registrations.size(), 1, kWaitMs);
        const QString service = m_watcher->registrations.first().service;
        QSignalSpy clicks(&tray, &TrayItem::clicked);
        const QDBusMessage activate = method(service, kItemInterface, QStringLiteral("Activate"), {10, 10});
        QCOMPARE(call(activate).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(call(activate).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(clicks.size(), 1);
        // A click after the double click's time is a click of its own.
        clock.advance(199);
        // At 199 ms the call is still inside the interval of 200, so it is answered but not
        // counted.
        QCOMPARE(call(activate).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(clicks.size(), 1);
        // Now at 199 + 1 = 200 ms, and the border itself already counts as outside. It also shows
        // that the swallowed call at 199 did not start a new interval: if it had, this one would
        // come 1 ms after it and be swallowed too.
        clock.advance(1);
        QCOMPARE(call(activate).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(clicks.size(), 2);
    }

    void labelFollowsThePosts_data()
    {
        // A row pairs the posts with the label and its guide, the widest text a host should leave
        // room for. The guide has a fixed form for each unit, so the icon's neighbours do not
        // shift as digits change: " 48K" and " 1.2K" share " 888.8K", while plain numbers get "
        // 888".
        QTest::addColumn<QList<Post>>("posts");
        QTest::addColumn<QStringList>("labelAndGuide");

        // The first post of the list decides, with its 48'200 views shortened to 48K; the 999
        // views of the second do not show.
        QTest::newRow("views of the newest post")
            << QList<Post>{post("a", 12, 48'200), post("b", 5, 999)} << QStringList{" 48K", " 888.8K"};
        // Without views the likes are used, and below a thousand they are written out in full.
        QTest::newRow("likes without views")
            << QList<Post>{post("a", 999, std::nullopt)} << QStringList{" 999", " 888"};
        QTest::newRow("a single digit")
            << QList<Post>{post("a", 7, std::nullopt)} << QStringList{" 7", " 888"};
        // The trial reel stands first and has far more views, but the label comes from the next
        // post: 1'234 becomes 1.2K.
        QTest::newRow("trial reels skipped")
            << QList<Post>{post("t", 1, 5'000'000, true), post("a", 1, 1'234)}
            << QStringList{" 1.2K", " 888.8K"};
        QTest::newRow("millions") << QList<Post>{post("a", 1, 2'500'000)} << QStringList{" 2.5M", " 888.8M"};
        // The largest qint64 is 9223372036854775807; in millions that rounds to 9223372036855,
        // thirteen digits. The usual " 888.8M" would be too narrow, so the guide grows to thirteen
        // eights.
        QTest::newRow("beyond any guide") << QList<Post>{post("a", 1, std::numeric_limits<qint64>::max())}
                                          << QStringList{" 9223372036855M", " 8888888888888M"};
        // Skipping can leave nothing to show. Label and guide are then both empty, without the
        // leading space, just as with no posts at all.
        QTest::newRow("only trial reels") << QList<Post>{post("t", 1, 5'000, true)} << QStringList{"", ""};
        QTest::newRow("no posts") << QList<Post>{} << QStringList{"", ""};
    }

    void labelFollowsThePosts()
    {
        QFETCH(QList<Post>, posts);
        QFETCH(QStringList, labelAndGuide);
        const QString label = labelAndGuide.at(0);

        QVERIFY(m_watcher->start());
        // The store does not load anything by itself, so the row's posts are its whole content.
        Store store(/*autoload=*/false);
        store.setPosts(posts);
        TrayItem tray;
        // The headline is set before the event loop has run, so a host's first read after the
        // registration already finds the label.
        tray.setHeadline(TrayItem::headline(store));
        QCOMPARE(TrayItem::label(TrayItem::headline(store)), label);
        QTRY_COMPARE_WITH_TIMEOUT(m_watcher->registrations.size(), 1, kWaitMs);
        const QString service = m_watcher->registrations.first().service;

        QCOMPARE(property(service, QStringLiteral("XAyatanaLabel")).toString(), label);
        QCOMPARE(property(service, QStringLiteral("XAyatanaLabelGuide")).toString(), labelAndGuide.at(1));
        // The tooltip says the same, without the space.
        const QVariant toolTip = property(service, QStringLiteral("ToolTip"));
        const auto argument = toolTip.value<QDBusArgument>();
        // The tooltip is (s a(iiay) s s): icon name, pixmaps, title, description. The fields can
        // only be read in that order, so the pixmaps have to be read and dropped to reach the two
        // texts.
        QString iconName, title, description;
        argument.beginStructure();
        argument >> iconName;
        images(argument);
        argument >> title >> description;
        argument.endStructure();
        QCOMPARE(title, QStringLiteral("Tallywick"));
        // The leading space belongs to the label in the panel: " 48K" there is "48K" in the
        // tooltip, and an empty label gives an empty description.
        QCOMPARE(description, label.trimmed());
    }

    void labelChangesAreAnnouncedOnce()
    {
        QVERIFY(m_watcher->start());
        TrayItem tray;
        QTRY_COMPARE_WITH_TIMEOUT(m_watcher->registrations.size(), 1, kWaitMs);
        const QString service = m_watcher->registrations.first().service;
        LabelListener listener;
        // The subscription is made on the shell's connection, so the signal really has to cross
        // the bus to be heard.
        QVERIFY(m_shell->connect(service, QLatin1String(StatusNotifierItem::objectPath), kItemInterface,
                                 QStringLiteral("XAyatanaNewLabel"), &listener,
                                 SLOT(newLabel(QString, QString))));
        // A round trip after subscribing: the bus has the match rule before anything changes.
        QCOMPARE(property(service, QStringLiteral("XAyatanaLabel")).toString(), QString());

        // Six calls and three announcements. 48'200 gives " 48K"; the repeat and 48'400 give the
        // same text and stay silent; 1'234 gives " 1.2K"; the first nullopt clears the label and
        // the second changes nothing. What counts is the text, not the number behind it.
        tray.setHeadline(48'200);
        tray.setHeadline(48'200);
        tray.setHeadline(48'400); // still " 48K"
        tray.setHeadline(1'234);
        tray.setHeadline(std::nullopt);
        tray.setHeadline(std::nullopt);
        const QList<QStringList> expected{{" 48K", " 888.8K"}, {" 1.2K", " 888.8K"}, {"", ""}};
        // Waits for the three expected signals. A fourth could still be on its way at this point,
        // which is why a round trip follows before the list is compared: the bus delivers messages
        // from one sender in the order they were sent.
        QTRY_COMPARE_WITH_TIMEOUT(listener.heard.size(), expected.size(), kWaitMs);
        // Whatever the item sent before this reply has arrived by now.
        QCOMPARE(property(service, QStringLiteral("XAyatanaLabel")).toString(), QString());
        QCOMPARE(listener.heard, expected);
    }

    void hostClicks()
    {
        QVERIFY(m_watcher->start());
        TrayItem tray;
        QTRY_COMPARE_WITH_TIMEOUT(m_watcher->registrations.size(), 1, kWaitMs);
        const QString service = m_watcher->registrations.first().service;
        QSignalSpy clicks(&tray, &TrayItem::clicked);
        QSignalSpy refreshes(&tray, &TrayItem::refreshRequested);
        // The item does not know where a host draws it. The first call that carries coordinates is
        // what makes the geometry valid.
        QVERIFY(!tray.geometry().isValid());

        QCOMPARE(call(method(service, kItemInterface, QStringLiteral("Activate"), {100, 50})).type(),
                 QDBusMessage::ReplyMessage);
        QCOMPARE(clicks.size(), 1);
        QVERIFY(tray.geometry().contains(QPoint(100, 50)));
        // The geometry is a small area around the point, about the size of an icon, and not a
        // whole panel or screen.
        QVERIFY(tray.geometry().width() < 64);

        // A middle click asks for a refresh and must leave the click count alone, or the panel
        // would open as well.
        QCOMPARE(call(method(service, kItemInterface, QStringLiteral("SecondaryActivate"), {100, 50})).type(),
                 QDBusMessage::ReplyMessage);
        QCOMPARE(refreshes.size(), 1);
        QCOMPARE(clicks.size(), 1);

        QCOMPARE(call(method(service, kItemInterface, QStringLiteral("ContextMenu"), {300, 20})).type(),
                 QDBusMessage::ReplyMessage);
        // The reply can come before the menu is on screen, so its visibility is waited for.
        QTRY_VERIFY_WITH_TIMEOUT(tray.menu()->isVisible(), kWaitMs);
        // The newest point replaces the older one: the geometry has moved from (100, 50) to (300,
        // 20).
        QVERIFY(tray.geometry().contains(QPoint(300, 20)));
        QStringList texts;
        for (const QAction* action : tray.menu()->actions()) {
            if (!action->isSeparator())
                texts.append(action->text());
        }
        QCOMPARE(texts, (QStringList{"Open Panel", "Refresh now", "Settings…", "Quit Tallywick"}));

        QSignalSpy opens(&tray, &TrayItem::openRequested);
        QSignalSpy settings(&tray, &TrayItem::settingsRequested);
        QSignalSpy quits(&tray, &TrayItem::quitRequested);
        // The indexes follow the order just compared: 0 opens, 1 refreshes, 2 is the settings, 3
        // is the separator, and the last one quits. An entry added or moved changes them.
        tray.menu()->actions().at(0)->trigger();
        tray.menu()->actions().at(1)->trigger();
        tray.menu()->actions().at(2)->trigger();
        tray.menu()->actions().last()->trigger();
        QCOMPARE(opens.size(), 1);
        // One from the middle click above, one from the menu entry.
        QCOMPARE(refreshes.size(), 2);
        QCOMPARE(settings.size(), 1);
        QCOMPARE(quits.size(), 1);
        QCOMPARE(clicks.size(), 1);
    }

    void menuOverTheBus_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QStringList>("propertyNames");

        // The shape as menuShape writes it, with --- for the separator.
        const QString entries = QStringLiteral("(Open Panel, Refresh now, Settings…, ---, Quit Tallywick)");
        // The names found anywhere in the tree, in sorted order; a single entry does not have to
        // carry all of them.
        const QStringList all{"children-display", "enabled", "label", "type", "visible"};
        // A depth of -1 means every level, and an empty list of names means every property.
        QTest::newRow("everything") << -1 << QStringList() << entries << all;
        // Depth 0 returns the root without children, so the shape is empty and the one property
        // left is the root's own.
        QTest::newRow("the menu alone") << 0 << QStringList() << "" << QStringList{"children-display"};
        // The same result as unlimited depth, because no entry of this menu has a submenu.
        QTest::newRow("one level") << 1 << QStringList() << entries << all;
        // The names are asked for in one order and compared in another: what matters is which
        // properties come back, and that label, enabled and visible do not.
        QTest::newRow("the names GNOME asks for") << -1 << QStringList{"type", "children-display"} << entries
                                                  << QStringList{"children-display", "type"};
        QTest::newRow("labels only") << 1 << QStringList{"label"} << entries << QStringList{"label"};
    }

    // As a host reads it: from the path the item's Menu names, on the item's own connection.
    // A host that activates on a left click (here the test's own watcher) keeps the whole menu and
    // its click while the panel is open: the right click still has its entries.
    void otherHostsKeepTheMenuWhileOpen()
    {
        QVERIFY(m_watcher->start());
        TrayItem tray;
        QTRY_COMPARE_WITH_TIMEOUT(m_watcher->registrations.size(), 1, kWaitMs);
        const QString service = m_watcher->registrations.first().service;
        // Makes sure of the premise: the program that owns the watcher here is this test, which
        // must not be taken for a shell that opens the menu on a click.
        QVERIFY(!TrayItem::menuOnClick(TrayItem::watcherProgram()));
        QSignalSpy clicks(&tray, &TrayItem::clicked);
        tray.setPanelOpen(true);
        TestSupport::processPending();

        QHash<int, QString> texts;
        // Four entries and the separator, the same as with the panel closed.
        QCOMPARE(readMenu(service, texts).children.size(), 5);
        QCOMPARE(call(method(service, kItemInterface, QStringLiteral("Activate"), {100, 50})).type(),
                 QDBusMessage::ReplyMessage);
        QCOMPARE(clicks.size(), 1);
        // The point of the click still marks the item, so a press there is left to its click.
        QVERIFY(tray.geometry().contains(QPoint(100, 50)));
    }

    void menuOverTheBus()
    {
        QFETCH(int, depth);
        QFETCH(QStringList, names);
        QFETCH(QString, shape);
        QFETCH(QStringList, propertyNames);

        QVERIFY(m_watcher->start());
        TrayItem tray;
        QTRY_COMPARE_WITH_TIMEOUT(m_watcher->registrations.size(), 1, kWaitMs);
        const QString service = m_watcher->registrations.first().service;
        // The path is taken from the item, as a host would take it, and then compared with the
        // constant that menuMethod() uses for its calls.
        const QString path = property(service, QStringLiteral("Menu")).value<QDBusObjectPath>().path();
        QCOMPARE(path, QLatin1String(DBusMenu::objectPath));

        QHash<int, QString> texts;
        // Read in full first, for the texts by id. A reply limited to some names may lack the
        // labels, as in the row with the names GNOME asks for, and its shape can then only be
        // written from these texts.
        const MenuEntry menu = readMenu(service, texts);
        QCOMPARE(menu.id, 0);
        QCOMPARE(menu.properties.value("children-display").toString(), QStringLiteral("submenu"));
        QStringList types;
        for (const MenuEntry& entry : menu.children)
            types.append(entry.properties.value("type").toString());
        QCOMPARE(types, (QStringList{"standard", "standard", "standard", "separator", "standard"}));

        const QDBusMessage reply = call(menuMethod(service, QStringLiteral("GetLayout"), {0, depth, names}));
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        // The revision, then the root as one structure of id, properties and children. The
        // children are variants, which is how a structure can hold more of its own kind. The root
        // is therefore argument 1.
        QCOMPARE(reply.signature(), QStringLiteral("u(ia{sv}av)"));
        const MenuEntry root = menuEntry(reply.arguments().at(1).value<QDBusArgument>());
        QCOMPARE(root.id, 0);
        QCOMPARE(menuShape(root, texts), shape);
        QCOMPARE(TestSupport::menuPropertyNames(root), propertyNames);
        QCOMPARE(property(service, QStringLiteral("ItemIsMenu")), QVariant(false));
    }

    void menuEvents_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<int>("request"); // 0 refresh, 1 settings, 2 quit, 3 open, -1 none

        QTest::newRow("open") << "Open Panel"
                              << "clicked" << true << 3;
        QTest::newRow("refresh") << "Refresh now"
                                 << "clicked" << true << 0;
        QTest::newRow("settings") << "Settings…"
                                  << "clicked" << true << 1;
        QTest::newRow("quit") << "Quit Tallywick"
                              << "clicked" << true << 2;
        // An event the menu has no use for is still answered without an error, but leads to no
        // request.
        QTest::newRow("hovering is no click") << "Refresh now"
                                              << "hovered" << true << -1;
        // The separator has an id of its own, so the call is valid and gets a reply, yet there is
        // nothing to trigger.
        QTest::newRow("the separator") << "---"
                                       << "clicked" << true << -1;
        // The text is not in the menu, so menuEvents falls back to the id 999, which belongs to no
        // entry and has to give an error.
        QTest::newRow("an entry nobody has") << "Explode"
                                             << "clicked" << false << -1;
    }

    void menuEvents()
    {
        QFETCH(QString, entry);
        QFETCH(QString, event);
        QFETCH(bool, answered);
        QFETCH(int, request);

        QVERIFY(m_watcher->start());
        TrayItem tray;
        QTRY_COMPARE_WITH_TIMEOUT(m_watcher->registrations.size(), 1, kWaitMs);
        const QString service = m_watcher->registrations.first().service;
        QHash<int, QString> texts;
        readMenu(service, texts);
        // Ids are looked up by text and not assumed, since the numbering is the menu's own affair.
        // The default 999 is what turns an unknown entry into an unknown id.
        const int id = texts.key(entry, 999);
        QSignalSpy refreshes(&tray, &TrayItem::refreshRequested);
        QSignalSpy settings(&tray, &TrayItem::settingsRequested);
        QSignalSpy quits(&tray, &TrayItem::quitRequested);
        QSignalSpy opens(&tray, &TrayItem::openRequested);
        QSignalSpy clicks(&tray, &TrayItem::clicked);
        // The order has to match the request numbers of the data table: 0 refresh, 1 settings, 2
        // quit, 3 open.
        const QList<QSignalSpy*> requests{&refreshes, &settings, &quits, &opens};

        const QDBusMessage reply = call(menuMethod(
            service, QStringLiteral("Event"), {id, event, QVariant::fromValue(QDBusVariant(0)), 12345u}));
        QCOMPARE(reply.type(), answered ? QDBusMessage::ReplyMessage : QDBusMessage::ErrorMessage);
        // A request may follow after the reply, so it is waited for. The test for -1 also keeps
        // at() from being called with an index outside the list.
        if (request >= 0)
            QTRY_COMPARE_WITH_TIMEOUT(requests.at(request)->size(), 1, kWaitMs);
        // A click that was going to land has landed after one more round trip.
        QCOMPARE(property(service, QStringLiteral("Id")).toString(), QStringLiteral("tallywick"));
        QCoreApplication::processEvents();
        // Exactly the one request, and once. With -1 no index matches, so all four counts have to
        // be 0.
        for (int i = 0; i < requests.size(); ++i)
            QCOMPARE(requests.at(i)->size(), i == request ? 1 : 0);
        // Choosing an entry is not a click on the icon, or the panel would open along with it.
        QCOMPARE(clicks.size(), 0);
        // The host draws the menu; ours stays shut.
        QVERIFY(!tray.menu()->isVisible());
    }

    void menuChangesReachTheHost()
    {
        QVERIFY(m_watcher->start());
        TrayItem tray;
        QTRY_COMPARE_WITH_TIMEOUT(m_watcher->registrations.size(), 1, kWaitMs);
        const QString service = m_watcher->registrations.first().service;
        // One listener hears both signals, so the list also shows in which order they came and
        // that no other of the two came in between.
        BusListener listener;
        for (const char* signal : {"LayoutUpdated", "ItemsPropertiesUpdated"})
            QVERIFY(m_shell->connect(service, QLatin1String(DBusMenu::objectPath), kMenuInterface,
                                     QLatin1String(signal), &listener, SLOT(hear(QDBusMessage))));
        QHash<int, QString> texts;
        readMenu(service, texts); // also the round trip that puts the match rules in place
        // Depth 0 is enough here, as the revision comes with any layout. It is kept to show later
        // that the announced one is higher.
        const uint revision = call(menuMethod(service, QStringLiteral("GetLayout"), {0, 0, QStringList()}))
                                  .arguments()
                                  .at(0)
                                  .toUInt();

        // A changed property keeps the structure as it was, so the host is told the properties and
        // is not made to read the layout again.
        tray.menu()->actions().first()->setEnabled(false);
        QTRY_COMPARE_WITH_TIMEOUT(listener.heard.size(), 1, kWaitMs);
        QCOMPARE(listener.heard.at(0).member(), QStringLiteral("ItemsPropertiesUpdated"));
        // The first argument is an array of (id, changed properties).
        const auto updated = listener.heard.at(0).arguments().at(0).value<QDBusArgument>();
        int id = -1;
        QVariantMap properties;
        updated.beginArray();
        updated.beginStructure();
        updated >> id >> properties;
        updated.endStructure();
        // Checked before endArray(): after one structure the array has to be at its end, so the
        // change named one entry and no more.
        QVERIFY(updated.atEnd());
        updated.endArray();
        QCOMPARE(texts.value(id), QStringLiteral("Open Panel"));
        // The whole map is compared, so it holds the changed property alone and not the label or
        // the type beside it.
        QCOMPARE(properties, (QVariantMap{{"enabled", false}}));

        // A new entry changes the structure, which is announced as a new layout.
        tray.menu()->addAction(QStringLiteral("Open Instagram"));
        QTRY_COMPARE_WITH_TIMEOUT(listener.heard.size(), 2, kWaitMs);
        QCOMPARE(listener.heard.at(1).member(), QStringLiteral("LayoutUpdated"));
        const uint announced = listener.heard.at(1).arguments().at(0).toUInt();
        // A host compares revisions to see whether its copy is out of date, so the number has to
        // grow with the layout.
        QVERIFY2(announced > revision,
                 qPrintable(QStringLiteral("%1 after %2").arg(announced).arg(revision)));
        QHash<int, QString> now;
        const MenuEntry menu = readMenu(service, now);
        QCOMPARE(menuShape(menu, now),
                 QStringLiteral("(Open Panel, Refresh now, Settings…, ---, Quit Tallywick, Open Instagram)"));
        // Reading the menu again after the change must not set off another announcement; a host
        // that reads on each LayoutUpdated would otherwise go round in circles.
        QCOMPARE(listener.heard.size(), 2);
    }

    void iconNameFollowsTheSymbolicIcon_data()
    {
        QTest::addColumn<QString>("base"); // "home": $XDG_DATA_HOME, "dirs": a folder of $XDG_DATA_DIRS
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("iconName");

        // The icon name is expected just where the file lies in the symbolic or scalable apps
        // folder of icons/hicolor, below either kind of base. The remaining rows put something
        // close to that in the wrong place and expect the empty name, which leaves the host with
        // the pixmaps.
        const QString name = QStringLiteral("tallywick-symbolic");
        QTest::newRow("nothing installed") << ""
                                           << ""
                                           << "";
        QTest::newRow("symbolic apps of the data home")
            << "home"
            << "icons/hicolor/symbolic/apps/tallywick-symbolic.svg" << name;
        QTest::newRow("scalable apps of the data home")
            << "home"
            << "icons/hicolor/scalable/apps/tallywick-symbolic.svg" << name;
        QTest::newRow("symbolic apps of a data folder")
            << "dirs"
            << "icons/hicolor/symbolic/apps/tallywick-symbolic.svg" << name;
        QTest::newRow("scalable apps of a data folder")
            << "dirs"
            << "icons/hicolor/scalable/apps/tallywick-symbolic.svg" << name;
        QTest::newRow("another context") << "home"
                                         << "icons/hicolor/symbolic/status/tallywick-symbolic.svg"
                                         << "";
        QTest::newRow("outside any theme") << "home"
                                           << "icons/tallywick-symbolic.svg"
                                           << "";
        QTest::newRow("old pixmaps folder") << "dirs"
                                            << "pixmaps/tallywick-symbolic.svg"
                                            << "";
        QTest::newRow("the theme beside icons/") << "home"
                                                 << "hicolor/symbolic/apps/tallywick-symbolic.svg"
                                                 << "";
        // The right folder but another file name: a full-colour icon does not stand in for the
        // symbolic one.
        QTest::newRow("only the full-colour icon") << "home"
                                                   << "icons/hicolor/scalable/apps/tallywick.svg"
                                                   << "";
        // The slash at the end makes the test create a folder where the file should be, so finding
        // something by that path is not enough.
        QTest::newRow("a folder by that name") << "home"
                                               << "icons/hicolor/symbolic/apps/tallywick-symbolic.svg/"
                                               << "";
    }

    void iconNameFollowsTheSymbolicIcon()
    {
        QFETCH(QString, base);
        QFETCH(QString, file);
        QFETCH(QString, iconName);

        // The system's own data folders stay out of it: what this machine has installed is no input.
        QTemporaryDir dataDir;
        QVERIFY(dataDir.isValid());
        // Points at an empty folder made for this row, before the item is built. The old value
        // comes back when the test ends.
        const TestSupport::ScopedEnvironment dataDirs("XDG_DATA_DIRS", QFile::encodeName(dataDir.path()));
        const QString home = qEnvironmentVariable("XDG_DATA_HOME");
        // The data home is shared by all rows, so a file left there would be found by the next
        // one. The first part of the path is removed with everything below it, "icons" in most
        // rows and "hicolor" in one. With an empty file name the path would be the data home
        // itself, so that case is left out. Files under the other base go with the temporary
        // folder.
        const auto removeInstalled = qScopeGuard([&] {
            if (!file.isEmpty() && base == u"home")
                QDir(home + u'/' + file.section(u'/', 0, 0)).removeRecursively();
        });

        QVERIFY(m_watcher->start());
        TrayItem tray;
        QTRY_COMPARE_WITH_TIMEOUT(m_watcher->registrations.size(), 1, kWaitMs);
        const QString service = m_watcher->registrations.first().service;
        // The read before the installation shows that nothing is found yet. As the same item is
        // asked again at the end, a file installed while it runs has to be noticed without a
        // restart.
        QCOMPARE(property(service, QStringLiteral("IconName")).toString(), QString());

        if (!file.isEmpty()) {
            const QString path = (base == u"home" ? home : dataDir.path()) + u'/' + file;
            if (path.endsWith(u'/')) {
                QVERIFY(QDir().mkpath(path));
            } else {
                // QFile::copy creates no folders, so the parent has to be there first.
                QVERIFY(QDir().mkpath(QFileInfo(path).path()));
                QVERIFY(QFile::copy(QStringLiteral(TALLYWICK_SOURCE_DIR "/packaging/tallywick-symbolic.svg"),
                                    path));
            }
        }
        QCOMPARE(property(service, QStringLiteral("IconName")).toString(), iconName);
    }

    // Plasma tints a named icon once and keeps it: on a switch to another scheme the item says
    // NewIcon, so Plasma draws it again in the new colours, and the pixmaps take the new colour.
    void followsPlasmaColourScheme_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariantList>("arguments");
        // Two ways in which a change of colours is made known, each a signal with its own path and
        // interface. The item has to react to either one by itself, since a row sends just one of
        // them.
        QTest::newRow("plasma-apply-colorscheme") << "/KGlobalSettings"
                                                  << "org.kde.KGlobalSettings"
                                                  << "notifyChange" << QVariantList{0, 0};
        QTest::newRow("the portal") << "/org/freedesktop/portal/desktop"
                                    << "org.freedesktop.portal.Settings"
                                    << "SettingChanged"
                                    << QVariantList{"org.freedesktop.appearance", "color-scheme",
                                                    QVariant::fromValue(QDBusVariant(1u))};
    }

    void followsPlasmaColourScheme()
    {
        QFETCH(QString, path);
        QFETCH(QString, interface);
        QFETCH(QString, member);
        QFETCH(QVariantList, arguments);
        // Set before the item is built and put back after it is gone, as locals are destroyed in
        // reverse order.
        const TestSupport::ScopedEnvironment desktop("XDG_CURRENT_DESKTOP", "KDE");
        // Without this a later test would take its tint from the file left behind;
        // propertiesOverTheBus, for one, expects F2 in all three colour bytes.
        const auto removeGlobals = qScopeGuard(
            [] { QFile::remove(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/kdeglobals")); });
        QVERIFY(writeKdeglobals("35,38,41")); // Breeze
        QVERIFY(m_watcher->start());
        TrayItem tray;
        QTRY_COMPARE_WITH_TIMEOUT(m_watcher->registrations.size(), 1, kWaitMs);
        const QString service = m_watcher->registrations.first().service;
        // Three different values, so a swap of the red and blue bytes would show.
        QCOMPARE(opaqueColour(property(service, QStringLiteral("IconPixmap"))), QColor(35, 38, 41));
        BusListener listener;
        QVERIFY(m_shell->connect(service, QLatin1String(StatusNotifierItem::objectPath), kItemInterface,
                                 QStringLiteral("NewIcon"), &listener, SLOT(hear(QDBusMessage))));
        QVERIFY(property(service, QStringLiteral("Id")).isValid()); // the match rule is in

        // The file comes first and the signal after it: the signal carries no colours, so the item
        // has to find the new ones in place when it hears it.
        QVERIFY(writeKdeglobals("252,252,252")); // Breeze Dark
        QDBusMessage announcement = QDBusMessage::createSignal(path, interface, member);
        announcement.setArguments(arguments);
        // Sent as a broadcast from the shell's connection, with no service named as its receiver.
        QVERIFY(m_shell->send(announcement));
        QTRY_COMPARE_WITH_TIMEOUT(listener.heard.size(), 1, kWaitMs);
        QCOMPARE(opaqueColour(property(service, QStringLiteral("IconPixmap"))), QColor(252, 252, 252));

        // Another announcement with the colours as they are: nothing for the hosts to redraw.
        QVERIFY(m_shell->send(announcement));
        // The item gets the announcement before this call, as both leave from one connection, so a
        // NewIcon sent while handling it arrives before the reply. The second round trip leaves
        // time for one that was put off until the event loop came round again.
        QVERIFY(property(service, QStringLiteral("Id")).isValid());
        QVERIFY(property(service, QStringLiteral("Id")).isValid());
        QCOMPARE(listener.heard.size(), 1);
    }

    void hostileCalls_data()
    {
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<bool>("menuShown");

        const QString item = kItemInterface;
        // The click counts even though its point is useless; the point is merely not taken as the
        // place of the icon.
        QTest::newRow("Activate far off every screen")
            << item << "Activate" << QVariantList{kIntMin, kIntMax} << true << 1 << false;
        QTest::newRow("ContextMenu far off every screen")
            << item << "ContextMenu" << QVariantList{kIntMax, kIntMin} << true << 0 << true;
        QTest::newRow("ContextMenu at the far corner")
            << item << "ContextMenu" << QVariantList{kIntMax, kIntMax} << true << 0 << true;
        // Text where the method wants integers does not fit the signature "ii" and is refused, not
        // converted. The same goes for too few or too many arguments.
        QTest::newRow("Activate with text")
            << item << "Activate" << QVariantList{"1", "2"} << false << 0 << false;
        QTest::newRow("Activate with nothing") << item << "Activate" << QVariantList{} << false << 0 << false;
        QTest::newRow("Activate with too much")
            << item << "Activate" << QVariantList{1, 2, 3} << false << 0 << false;
        // Scroll is part of the interface and has to be answered, though nothing comes of it. The
        // text is no known direction either.
        QTest::newRow("Scroll, which does nothing")
            << item << "Scroll" << QVariantList{kIntMin, "sideways"} << true << 0 << false;
        QTest::newRow("a method nobody has") << item << "Explode" << QVariantList{} << false << 0 << false;
        // The properties can be read but not written, so a host cannot put its own text into the
        // label.
        QTest::newRow("writing the label")
            << kPropertiesInterface << "Set"
            << QVariantList{kItemInterface, "XAyatanaLabel", QVariant::fromValue(QDBusVariant(" 1M"))}
            << false << 0 << false;
        QTest::newRow("reading what is not there")
            << kPropertiesInterface << "Get" << QVariantList{kItemInterface, "Secret"} << false << 0 << false;
    }

    void hostileCalls()
    {
        QFETCH(QString, interface);
        QFETCH(QString, member);
        QFETCH(QVariantList, arguments);
        QFETCH(bool, answered);
        QFETCH(int, clicks);
        QFETCH(bool, menuShown);
        // The call under test is a click of its own, however soon after the first one.
        const TestSupport::DoubleClickInterval interval(0);

        QVERIFY(m_watcher->start());
        TrayItem tray;
        QTRY_COMPARE_WITH_TIMEOUT(m_watcher->registrations.size(), 1, kWaitMs);
        const QString service = m_watcher->registrations.first().service;
        // Gives the item a good position first, so there is something that the call under test
        // could spoil.
        QCOMPARE(call(method(service, kItemInterface, QStringLiteral("Activate"), {100, 50})).type(),
                 QDBusMessage::ReplyMessage);
        const QRect icon = tray.geometry();
        QVERIFY(icon.contains(QPoint(100, 50)));
        // Made after that first click, so the count holds what the call under test caused and
        // nothing else.
        QSignalSpy clicked(&tray, &TrayItem::clicked);

        const QDBusMessage reply = call(method(service, interface, member, arguments));
        // A refusal must come back as an error reply. A call that got no reply within the loop's
        // limit would be neither of the two types and fail as well.
        QCOMPARE(reply.type(), answered ? QDBusMessage::ReplyMessage : QDBusMessage::ErrorMessage);
        QCOMPARE(clicked.size(), clicks);
        // A point off every screen tells nothing about where the icon is: the last good one stays.
        QCOMPARE(tray.geometry(), icon);
        if (menuShown) {
            QTRY_VERIFY_WITH_TIMEOUT(tray.menu()->isVisible(), kWaitMs);
            // The menu has to overlap the screen even when the point asked for is at the end of
            // the int range, where adding a width or height to it would overflow.
            const QRect screen = QGuiApplication::primaryScreen()->geometry();
            QVERIFY2(screen.intersects(tray.menu()->geometry()),
                     qPrintable(QDebug::toString(tray.menu()->geometry())));
        } else {
            QVERIFY(!tray.menu()->isVisible());
        }
        // Still there, still itself.
        QCOMPARE(property(service, QStringLiteral("XAyatanaLabel")).toString(), QString());
        QCOMPARE(property(service, QStringLiteral("Id")).toString(), QStringLiteral("tallywick"));
    }

    // Registered and shown, the item waits on the bus alone: nothing in it polls the host.
    void nothingRunsWhileIdle()
    {
        QVERIFY(m_watcher->start());
        TrayItem tray;
        tray.setHeadline(48'200);
        QTRY_COMPARE_WITH_TIMEOUT(m_watcher->registrations.size(), 1, kWaitMs);
        const QString service = m_watcher->registrations.first().service;
        // The read is a full round trip, so the item has registered and answered a host before its
        // timers are looked at.
        QCOMPARE(property(service, QStringLiteral("XAyatanaLabel")).toString(), QStringLiteral(" 48K"));
        QVERIFY(tray.usesStatusNotifier());
        // Compared with an empty list and not by size, so a failure prints what is still running.
        QCOMPARE(TestSupport::runningTimers(&tray), QStringList());
    }

    void registersAgainWhenTheWatcherRestarts()
    {
        QVERIFY(m_watcher->start());
        TrayItem tray;
        QTRY_COMPARE_WITH_TIMEOUT(m_watcher->registrations.size(), 1, kWaitMs);

        // The watcher leaves and returns with no wait in between, as in a quick restart of the
        // shell.
        m_watcher->stop();
        QVERIFY(m_watcher->start());
        QTRY_COMPARE_WITH_TIMEOUT(m_watcher->registrations.size(), 2, kWaitMs);
        // The item keeps its name for its whole life. It has to register again because a new
        // watcher knows nothing of the items the old one had.
        QCOMPARE(m_watcher->registrations.at(1).service, m_watcher->registrations.at(0).service);
        QVERIFY(tray.usesStatusNotifier());
    }

    void systemTrayIconUntilAWatcherAppears()
    {
        // The watcher is not started yet, so the item has to begin with the XEmbed icon.
        TrayItem tray;
        QVERIFY(!tray.usesStatusNotifier());
        auto* icon = tray.findChild<QSystemTrayIcon*>();
        QVERIFY(icon);
        icon->show(); // as it would be with an XEmbed tray
        tray.setHeadline(48'200);
        // The leading space of the label serves as the gap: "Tallywick" and " 48K" make the
        // tooltip.
        QCOMPARE(tray.toolTip(), QStringLiteral("Tallywick 48K"));

        // The shell comes up after us.
        QVERIFY(m_watcher->start());
        QTRY_VERIFY_WITH_TIMEOUT(tray.usesStatusNotifier(), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_watcher->registrations.size(), 1, kWaitMs);
        // The old icon may be gone or merely hidden; both are fine, as long as none is left in
        // view beside the notifier.
        const QList<QSystemTrayIcon*> icons = tray.findChildren<QSystemTrayIcon*>();
        for (const QSystemTrayIcon* icon : icons)
            QVERIFY(!icon->isVisible());
        // The number it already had goes along.
        const QString service = m_watcher->registrations.first().service;
        QCOMPARE(property(service, QStringLiteral("XAyatanaLabel")).toString(), QStringLiteral(" 48K"));
        QCOMPARE(tray.toolTip(), QStringLiteral("Tallywick 48K"));
    }

    // A watcher that comes and goes (a shell that starts and dies, a test host): the XEmbed icon
    // comes back, and leaves again for the same item when a watcher returns.
    void systemTrayIconWhenTheWatcherLeaves_data()
    {
        QTest::addColumn<bool>("watcherFirst");
        QTest::newRow("watcher before us") << true;
        QTest::newRow("watcher after us") << false;
    }

    void systemTrayIconWhenTheWatcherLeaves()
    {
        QFETCH(bool, watcherFirst);
        // The item meets the watcher in its constructor in one row and later, from the event loop,
        // in the other. From the wait below on, both rows have to behave alike.
        if (watcherFirst)
            QVERIFY(m_watcher->start());
        TrayItem tray;
        tray.setHeadline(48'200);
        if (!watcherFirst)
            QVERIFY(m_watcher->start());
        QTRY_VERIFY_WITH_TIMEOUT(tray.usesStatusNotifier(), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_watcher->registrations.size(), 1, kWaitMs);
        QVERIFY(!tray.findChild<QSystemTrayIcon*>());

        m_watcher->stop();
        // The loss of the watcher reaches the item as a bus signal, so the change back takes a
        // turn of the event loop.
        QTRY_VERIFY_WITH_TIMEOUT(!tray.usesStatusNotifier(), kWaitMs);
        auto* icon = tray.findChild<QSystemTrayIcon*>();
        QVERIFY(icon);
        // The new icon has to be given everything the item already held: the number set before the
        // watcher left, and on the next line the same menu object.
        QCOMPARE(icon->toolTip(), QStringLiteral("Tallywick 48K"));
        QCOMPARE(icon->contextMenu(), tray.menu());
        QSignalSpy clicks(&tray, &TrayItem::clicked);
        // Emitted by the test in place of a real tray, to show that the new icon is connected and
        // its click becomes a click of the item.
        Q_EMIT icon->activated(QSystemTrayIcon::Trigger);
        QCOMPARE(clicks.size(), 1);
        // Changed while no watcher is there. The last check of the test expects this number in the
        // label, so the notifier must keep up even when nobody shows it.
        tray.setHeadline(1'234);
        QCOMPARE(icon->toolTip(), QStringLiteral("Tallywick 1.2K"));

        QVERIFY(m_watcher->start());
        QTRY_VERIFY_WITH_TIMEOUT(tray.usesStatusNotifier(), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_watcher->registrations.size(), 2, kWaitMs);
        QCOMPARE(m_watcher->registrations.at(1).service, m_watcher->registrations.at(0).service);
        QVERIFY(!tray.findChild<QSystemTrayIcon*>());
        const QString service = m_watcher->registrations.at(1).service;
        QCOMPARE(property(service, QStringLiteral("XAyatanaLabel")).toString(), QStringLiteral(" 1.2K"));
    }

private:
    // Addresses the item's own object. The interface is a parameter because the standard ones for
    // properties and introspection are served at the same path.
    static QDBusMessage method(const QString& service, const QString& interface, const QString& member,
                               const QVariantList& arguments)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(
            service, QLatin1String(StatusNotifierItem::objectPath), interface, member);
        message.setArguments(arguments);
        return message;
    }

    // A call from the shell's connection. The item answers from this thread, so the event loop runs
    // while the call is out; a hang fails the test instead of blocking it.
    QDBusMessage call(const QDBusMessage& message) const
    {
        // The bus timeout turns a missing answer into an error message, so callers that expect a
        // reply fail on its type.
        QDBusPendingCallWatcher pending(m_shell->asyncCall(message, kWaitMs));
        // A call that has already failed or finished needs no loop.
        if (!pending.isFinished()) {
            QEventLoop loop;
            connect(&pending, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
            // A second limit, 10 seconds against the 5 of the call, in case the finished signal
            // never comes. The loop is the timer's context, so a shot still pending dies with it.
            // Should this limit end the loop, reply() gives an invalid message, which is neither a
            // reply nor an error.
            QTimer::singleShot(kWaitMs * 2, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return pending.reply();
    }

    // The counterpart of method() for the menu, which is an object at a path of its own but under
    // the same service.
    static QDBusMessage menuMethod(const QString& service, const QString& member,
                                   const QVariantList& arguments)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service, QLatin1String(DBusMenu::objectPath),
                                                              kMenuInterface, member);
        message.setArguments(arguments);
        return message;
    }

    // The whole tray menu, and the text of each entry by id.
    MenuEntry readMenu(const QString& service, QHash<int, QString>& texts) const
    {
        // From the root (0), every level (-1), every property (empty list). On an error the entry
        // is a default one and the texts are not filled in.
        const QDBusMessage reply =
            call(menuMethod(service, QStringLiteral("GetLayout"), {0, -1, QStringList()}));
        if (reply.type() != QDBusMessage::ReplyMessage)
            return {};
        const MenuEntry menu = menuEntry(reply.arguments().at(1).value<QDBusArgument>());
        // collectMenu also collects the reverse mapping, which is not needed here.
        QHash<QString, int> ids;
        TestSupport::collectMenu(menu, texts, ids);
        return menu;
    }

    // Reads one property and takes it out of the variant that Get wraps it in. An error gives an
    // invalid variant, which toString() turns into an empty string; hostileCalls therefore reads
    // Id after the empty label, to show that the item really answered.
    QVariant property(const QString& service, const QString& name) const
    {
        const QDBusMessage reply =
            call(method(service, kPropertiesInterface, QStringLiteral("Get"), {kItemInterface, name}));
        if (reply.type() != QDBusMessage::ReplyMessage)
            return {};
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }

    // Held by pointer because it is opened in initTestCase() and not with the object. It is
    // declared before the watcher, which is built on it, so the watcher is destroyed first.
    std::unique_ptr<QDBusConnection> m_shell;
    // Null between tests, from cleanup() to the next init().
    std::unique_ptr<FakeWatcher> m_watcher;
};

// Creates the application object before the tests run, which the menu and the tray icon need. The
// moc file is included below because the classes with Q_OBJECT are defined in a source file and
// not in a header.
QTEST_MAIN(TestStatusNotifier)
#include "tst_statusnotifier.moc"
