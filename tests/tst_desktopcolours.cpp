// Plasma's panel colour as kdeglobals and its colour schemes tell it, in a throwaway XDG tree, and
// the change signals from another peer on the private session bus.
#include "desktop/DesktopColours.h"
#include "support/TestEnvironment.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

using TestSupport::ScopedEnvironment;

namespace {

constexpr int kWaitMs = 5000;

bool write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

QByteArray windowForeground(const char* colour)
{
    return QByteArray("[Colors:Window]\nBackgroundNormal=42,46,50\nForegroundNormal=") + colour + '\n';
}

// The groups and keys a ConfigChanged names: a{saay}.
QVariant changedGroups()
{
    QDBusArgument groups;
    groups.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QByteArrayList>());
    groups.beginMapEntry();
    groups << QStringLiteral("Colors:Window");
    groups.beginArray(QMetaType::fromType<QByteArray>());
    groups << QByteArray("ForegroundNormal");
    groups.endArray();
    groups.endMapEntry();
    groups.endMap();
    return QVariant::fromValue(groups);
}

struct Signal {
    QString path;
    QString interface;
    QString member;
    QVariantList arguments;
};

} // namespace

Q_DECLARE_METATYPE(Signal)

class TestDesktopColours : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::requireIsolatedHome();
        m_peer = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("peer")));
        QVERIFY(m_peer->isConnected());
    }

    void init()
    {
        m_tree = std::make_unique<QTemporaryDir>();
        QVERIFY(m_tree->isValid());
        m_config = std::make_unique<ScopedEnvironment>("XDG_CONFIG_HOME",
                                                       QFile::encodeName(m_tree->filePath("config")));
        m_configDirs = std::make_unique<ScopedEnvironment>("XDG_CONFIG_DIRS",
                                                           QFile::encodeName(m_tree->filePath("etc")));
        m_data =
            std::make_unique<ScopedEnvironment>("XDG_DATA_HOME", QFile::encodeName(m_tree->filePath("data")));
        m_dataDirs = std::make_unique<ScopedEnvironment>("XDG_DATA_DIRS",
                                                         QFile::encodeName(m_tree->filePath("share")));
        m_desktop = std::make_unique<ScopedEnvironment>("XDG_CURRENT_DESKTOP", "KDE");
    }

    void cleanup()
    {
        m_desktop.reset();
        m_dataDirs.reset();
        m_data.reset();
        m_configDirs.reset();
        m_config.reset();
        m_tree.reset();
    }

    void parsesColours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour"); // invalid: none
        QTest::newRow("Breeze") << "35,38,41" << QColor(35, 38, 41);
        QTest::newRow("spaces") << " 252, 252 ,252 " << QColor(252, 252, 252);
        QTest::newRow("with alpha") << "10,20,30,128" << QColor(10, 20, 30);
        QTest::newRow("hex") << "#232629" << QColor(35, 38, 41);
        QTest::newRow("short hex") << "#fff" << QColor();
        QTest::newRow("too bright") << "256,0,0" << QColor();
        QTest::newRow("negative") << "-1,0,0" << QColor();
        QTest::newRow("plus sign") << "+1,0,0" << QColor();
        QTest::newRow("two parts") << "1,2" << QColor();
        QTest::newRow("five parts") << "1,2,3,4,5" << QColor();
        QTest::newRow("empty part") << "1,,3" << QColor();
        QTest::newRow("long digits") << "0001,2,3" << QColor();
        QTest::newRow("name") << "red" << QColor();
        QTest::newRow("empty") << "" << QColor();
    }

    void parsesColours()
    {
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        const std::optional<QColor> parsed = DesktopColours::parseColour(text);
        QCOMPARE(parsed.has_value(), colour.isValid());
        if (parsed)
            QCOMPARE(*parsed, colour);
    }

    // The panel's colour through KConfig's cascade: the user's kdeglobals, the system's, the scheme
    // one of them names, Breeze's own.
    void readsThePanelColour_data()
    {
        QTest::addColumn<QByteArray>("user");   // $XDG_CONFIG_HOME/kdeglobals, none if empty
        QTest::addColumn<QByteArray>("system"); // $XDG_CONFIG_DIRS/kdeglobals
        QTest::addColumn<QByteArray>("scheme"); // $XDG_DATA_DIRS/color-schemes/Night.colors
        QTest::addColumn<QColor>("colour");
        const QColor breeze(35, 38, 41);
        const QByteArray night = windowForeground("200,201,202");
        QTest::newRow("user's colours")
            << windowForeground("252,252,252") << windowForeground("1,2,3") << night << QColor(252, 252, 252);
        QTest::newRow("system's colours")
            << QByteArray() << windowForeground("1,2,3") << night << QColor(1, 2, 3);
        QTest::newRow("nothing: Breeze") << QByteArray() << QByteArray() << night << breeze;
        QTest::newRow("only the scheme's name")
            << QByteArray("[General]\nColorScheme=Night\n") << QByteArray() << night << QColor(200, 201, 202);
        QTest::newRow("a scheme not there")
            << QByteArray("[General]\nColorScheme=Day\n") << QByteArray() << night << breeze;
        QTest::newRow("a scheme outside the folder")
            << QByteArray("[General]\nColorScheme=../color-schemes/Night\n") << QByteArray() << night
            << breeze;
        // Plasma's panel draws in the window colours: header and inactive ones are other groups.
        QTest::newRow("other groups") << QByteArray("[Colors:Header]\nForegroundNormal=255,0,0\n"
                                                    "[Colors:Window][Inactive]\nForegroundNormal=0,255,0\n"
                                                    "[Colors:Window]\nForegroundNormal[$e]=0,0,255\n"
                                                    "ForegroundInactive=9,9,9\n")
                                      << QByteArray() << QByteArray() << breeze;
        QTest::newRow("a broken colour falls through")
            << windowForeground("lots") << windowForeground("1,2,3") << night << QColor(1, 2, 3);
        QTest::newRow("Windows line ends") << QByteArray("[Colors:Window]\r\nForegroundNormal=7,8,9\r\n")
                                           << QByteArray() << night << QColor(7, 8, 9);
    }

    void readsThePanelColour()
    {
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, system);
        QFETCH(QByteArray, scheme);
        QFETCH(QColor, colour);
        if (!user.isEmpty())
            QVERIFY(write(m_tree->filePath("config/kdeglobals"), user));
        if (!system.isEmpty())
            QVERIFY(write(m_tree->filePath("etc/kdeglobals"), system));
        QVERIFY(write(m_tree->filePath("share/color-schemes/Night.colors"), scheme));
        QCOMPARE(DesktopColours::readPlasmaForeground(), std::optional(colour));
    }

    void noColourOutsidePlasma_data()
    {
        QTest::addColumn<QByteArray>("desktop");
        QTest::newRow("Xfce") << QByteArray("XFCE");
        QTest::newRow("GNOME") << QByteArray("ubuntu:GNOME");
        QTest::newRow("none") << QByteArray();
    }

    void noColourOutsidePlasma()
    {
        QFETCH(QByteArray, desktop);
        // A kdeglobals left from some KDE program says nothing of another desktop's panel.
        QVERIFY(write(m_tree->filePath("config/kdeglobals"), windowForeground("252,252,252")));
        m_desktop->set(desktop);
        QCOMPARE(DesktopColours::readPlasmaForeground(), std::nullopt);
        m_desktop->set("KDE");
        QCOMPARE(DesktopColours::readPlasmaForeground(), std::optional(QColor(252, 252, 252)));
    }

    // What another peer sends: only Plasma's announcements of a new scheme, at their own paths,
    // make the colour be read again.
    void followsAnnouncements_data()
    {
        QTest::addColumn<Signal>("signal");
        QTest::addColumn<bool>("followed");
        const QString kconfig = QStringLiteral("org.kde.kconfig.notify");
        const QString globals = QStringLiteral("org.kde.KGlobalSettings");
        const QString portal = QStringLiteral("org.freedesktop.portal.Settings");
        const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
        const QVariant dark = QVariant::fromValue(QDBusVariant(1u));
        QTest::newRow("kdeglobals changed")
            << Signal{"/kdeglobals", kconfig, "ConfigChanged", {changedGroups()}} << true;
        QTest::newRow("palette changed")
            << Signal{"/KGlobalSettings", globals, "notifyChange", {0, 0}} << true;
        QTest::newRow("portal colour scheme") << Signal{portalPath,
                                                        portal,
                                                        "SettingChanged",
                                                        {"org.freedesktop.appearance", "color-scheme", dark}}
                                              << true;
        QTest::newRow("portal kdeglobals")
            << Signal{portalPath,
                      portal,
                      "SettingChanged",
                      {"org.kde.kdeglobals.Colors:Window", "ForegroundNormal", dark}}
            << true;

        QTest::newRow("another file changed")
            << Signal{"/kwinrc", kconfig, "ConfigChanged", {changedGroups()}} << false;
        QTest::newRow("kdeglobals, another interface")
            << Signal{"/kdeglobals", "org.example.Notify", "ConfigChanged", {changedGroups()}} << false;
        QTest::newRow("fonts changed")
            << Signal{"/KGlobalSettings", globals, "notifyChange", {1, 0}} << false;
        QTest::newRow("palette as text")
            << Signal{"/KGlobalSettings", globals, "notifyChange", {QStringLiteral("0"), QStringLiteral("0")}}
            << false;
        QTest::newRow("palette without arguments")
            << Signal{"/KGlobalSettings", globals, "notifyChange", {}} << false;
        QTest::newRow("palette elsewhere") << Signal{"/Other", globals, "notifyChange", {0, 0}} << false;
        QTest::newRow("portal, another setting") << Signal{portalPath,
                                                           portal,
                                                           "SettingChanged",
                                                           {"org.gnome.desktop.interface", "font-name", dark}}
                                                 << false;
        QTest::newRow("portal, the namespace alone")
            << Signal{portalPath, portal, "SettingChanged", {"org.freedesktop.appearance"}} << false;
        QTest::newRow("portal elsewhere") << Signal{"/org/freedesktop/portal/other",
                                                    portal,
                                                    "SettingChanged",
                                                    {"org.freedesktop.appearance", "color-scheme", dark}}
                                          << false;
    }

    void followsAnnouncements()
    {
        QFETCH(Signal, signal);
        QFETCH(bool, followed);
        QVERIFY(write(m_tree->filePath("config/kdeglobals"), windowForeground("35,38,41")));
        DesktopColours colours(QDBusConnection::sessionBus());
        QCOMPARE(colours.plasmaForeground(), std::optional(QColor(35, 38, 41)));
        QSignalSpy changed(&colours, &DesktopColours::changed);
        // Subscribed before anything is sent: a round trip through the daemon.
        QVERIFY(roundTrip());

        QVERIFY(write(m_tree->filePath("config/kdeglobals"), windowForeground("252,252,252")));
        QDBusMessage message = QDBusMessage::createSignal(signal.path, signal.interface, signal.member);
        message.setArguments(signal.arguments);
        QVERIFY(m_peer->send(message));
        if (followed) {
            QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, kWaitMs);
            QCOMPARE(colours.plasmaForeground(), std::optional(QColor(252, 252, 252)));
            return;
        }
        // The peer's signal is in before its answer to a later call; one more turn runs any reading.
        QVERIFY(roundTrip());
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(changed.size(), 0);
        QCOMPARE(colours.plasmaForeground(), std::optional(QColor(35, 38, 41)));
    }

    // Applying a scheme sends all three at once; the colour is read, and announced, once.
    void oneChangeForABurst()
    {
        QVERIFY(write(m_tree->filePath("config/kdeglobals"), windowForeground("35,38,41")));
        DesktopColours colours(QDBusConnection::sessionBus());
        QSignalSpy changed(&colours, &DesktopColours::changed);
        QVERIFY(roundTrip());
        QVERIFY(write(m_tree->filePath("config/kdeglobals"), windowForeground("252,252,252")));
        QDBusMessage palette =
            QDBusMessage::createSignal("/KGlobalSettings", "org.kde.KGlobalSettings", "notifyChange");
        palette.setArguments({0, 0});
        QDBusMessage config =
            QDBusMessage::createSignal("/kdeglobals", "org.kde.kconfig.notify", "ConfigChanged");
        config.setArguments({changedGroups()});
        QVERIFY(m_peer->send(config));
        QVERIFY(m_peer->send(palette));
        QVERIFY(m_peer->send(config));
        QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, kWaitMs);
        QVERIFY(roundTrip());
        QCoreApplication::processEvents();
        QCOMPARE(changed.size(), 1);
        // The same colour announced again is no change.
        QVERIFY(m_peer->send(palette));
        QVERIFY(roundTrip());
        QCoreApplication::processEvents();
        QCOMPARE(changed.size(), 1);
    }

private:
    // A call from this process's main connection to the peer and back: what the peer sent before
    // its answer has been handed out here by the time the answer arrives.
    bool roundTrip() const
    {
        const QDBusMessage ping = QDBusMessage::createMethodCall(m_peer->baseService(), QStringLiteral("/"),
                                                                 QStringLiteral("org.freedesktop.DBus.Peer"),
                                                                 QStringLiteral("Ping"));
        QDBusPendingCallWatcher pending(QDBusConnection::sessionBus().asyncCall(ping, kWaitMs));
        if (!pending.isFinished()) {
            QEventLoop loop;
            connect(&pending, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
            QTimer::singleShot(kWaitMs * 2, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return pending.reply().type() == QDBusMessage::ReplyMessage;
    }

    std::unique_ptr<QDBusConnection> m_peer;
    std::unique_ptr<QTemporaryDir> m_tree;
    std::unique_ptr<ScopedEnvironment> m_config;
    std::unique_ptr<ScopedEnvironment> m_configDirs;
    std::unique_ptr<ScopedEnvironment> m_data;
    std::unique_ptr<ScopedEnvironment> m_dataDirs;
    std::unique_ptr<ScopedEnvironment> m_desktop;
};

QTEST_GUILESS_MAIN(TestDesktopColours)
#include "tst_desktopcolours.moc"
