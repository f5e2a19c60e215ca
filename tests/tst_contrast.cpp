#include "desktop/DesktopContrast.h"
#include "graph/Demo.h"
#include "support/ViewFixture.h"
#include "views/CapsuleButton.h"
#include "views/Hero.h"
#include "views/Render.h"
#include "views/SettingsView.h"
#include "views/Theme.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gio/gio.h>

#include <cmath>

namespace {

using Theme::Rgba;

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const Rgba& colour)
{
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
}

// WCAG's contrast ratio of two opaque colours.
double ratio(const Rgba& a, const Rgba& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `top` painted over the opaque `ground`, at `opacity` on top of its own alpha.
Rgba over(const Rgba& top, const Rgba& ground, double opacity = 1)
{
    const double a = top.alpha * opacity;
    return {top.red * a + ground.red * (1 - a), top.green * a + ground.green * (1 - a),
            top.blue * a + ground.blue * (1 - a), 1};
}

const Rgba kBlack = Theme::black.high();
const Rgba kWhitePicture = Theme::white.high();

// The settings portal as a desktop runs it, on its own connection to the session bus.
class FakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    QVariant contrast = QVariant::fromValue(uint(0));
    bool hasReadOne = true;

public Q_SLOTS:
    QDBusVariant ReadOne(const QString& group, const QString& key)
    {
        if (!hasReadOne) {
            sendErrorReply(QDBusError::UnknownMethod, QStringLiteral("no ReadOne"));
            return {};
        }
        return QDBusVariant(value(group, key));
    }
    // The first version's answer: the value in one more variant.
    QDBusVariant Read(const QString& group, const QString& key)
    {
        return QDBusVariant(QVariant::fromValue(QDBusVariant(value(group, key))));
    }

public:
    static QString connectionName() { return QStringLiteral("fake-portal"); }

private:
    QVariant value(const QString& group, const QString& key) const
    {
        if (group == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("contrast"))
            return contrast;
        return QVariant::fromValue(uint(0));
    }
};

} // namespace

Q_DECLARE_METATYPE(Theme::Rgba)

// The high-contrast palette's ratios, a change of contrast reaching the views at once and going
// back without a trace, and the desktop's preference read from the portal, GNOME and KDE.
class ContrastTest : public TestSupport::ViewSuite {
    Q_OBJECT

public:
    ContrastTest()
    {
        // GSettings reads these once, at its first use: before any reader is made.
        qputenv("GSETTINGS_BACKEND", "memory");
        qputenv("GSETTINGS_SCHEMA_DIR", QFile::encodeName(m_schemas.path()));
        qunsetenv("XDG_CURRENT_DESKTOP");
    }

private Q_SLOTS:
    void cleanup()
    {
        Theme::setIncreaseContrast(false);
        Theme::setDesktopContrast(false);
        qunsetenv("XDG_CURRENT_DESKTOP");
    }

    void everyTextReaches45InHighContrast_data()
    {
        using namespace Theme;
        QTest::addColumn<Rgba>("text");
        QTest::addColumn<Rgba>("ground");
        const Rgba black = kBlack;
        const auto row = [](const char* name, Colour text, Rgba ground, double opacity = 1) {
            QTest::newRow(name) << over(text.high(), ground, opacity) << ground;
        };
        row("white on the panel", white, black);
        row("captions and unselected tabs", label, black);
        row("units, dates and the summary bar", dim, black);
        row("unselected tab count", tabs.count, black);
        row("selected tab count", tabs.countSelected, tabSelected.high());
        row("selected tab", tabs.textSelected, tabSelected.high());
        row("error", errorText, black);
        row("Open and sign-in", openButton.foreground, actionFace.high());
        // A faded capsule fades its face and its label alike.
        const Rgba pressedFace = over(actionFace.high(), black, capsulePressedOpacity.high);
        row("Open pressed", openButton.foreground, pressedFace, capsulePressedOpacity.high);
        const Rgba disabledFace = over(actionFace.high(), black, capsuleDisabledOpacity.high);
        row("sign-in while waiting", signInButton.foreground, disabledFace, capsuleDisabledOpacity.high);
        row("push button", pushButton.text, pushButton.face.high());
        row("push button pressed", pushButton.text, pushButton.facePressed.high());
        row("push button disabled", pushButton.textDisabled, pushButton.face.high());
        row("switch", toggle.text, black);
        row("switch disabled", toggle.textDisabled, black);
        row("link", linkButton.text, black);
        row("link pressed or disabled", linkButton.text, black, linkButton.dimmedOpacity.high);
        row("field text", controlText, controlFace.high());
        row("field hint", placeholderText, controlFace.high());
        row("menu item", controlText, menuFace.high());
        // The menu's style sheet paints the highlight opaque, its text white.
        row("menu item under the pointer", white, blueMenuHighlight.high().withAlpha(1));
        row("tile number on a white picture", white, over(tileTextBacking.high(), kWhitePicture));
        row("tile skip rate on a white picture", whiteSkipText, over(tileTextBacking.high(), kWhitePicture));
        row("badge on a white picture", white, over(blackBadge.high(), kWhitePicture));
    }

    void everyTextReaches45InHighContrast()
    {
        QFETCH(Rgba, text);
        QFETCH(Rgba, ground);
        const double measured = ratio(text, ground);
        QVERIFY2(measured >= 4.5, qPrintable(QString::number(measured, 'f', 2)));
    }

    void focusRingsReach3InHighContrast()
    {
        const Rgba ring = Theme::focusRing.colour.high();
        QVERIFY2(ratio(ring, kBlack) >= 3, qPrintable(QString::number(ratio(ring, kBlack))));
        // A tile's ring lies on its picture: against any shade of it, the blue or the black line inside
        // stands out.
        const Rgba inner = Theme::focusRing.inner.high();
        QCOMPARE(inner.alpha, 1.0);
        for (int step = 0; step <= 255; ++step) {
            const Rgba picture{step / 255.0, step / 255.0, step / 255.0, 1};
            const double best = std::max(ratio(ring, picture), ratio(inner, picture));
            QVERIFY2(best >= 3, qPrintable(QStringLiteral("grey %1: %2").arg(step).arg(best)));
        }
    }

    void theUsualPaletteFailsWhereTheBriefSaid()
    {
        // What high contrast is for: the usual "Open" and tab count stay as they look.
        QVERIFY(ratio(Theme::white.standard(), Theme::actionFace.standard()) < 2.2);
        QVERIFY(ratio(Theme::tabCountIdle.standard(), kBlack) < 4.5);
        QVERIFY(!Theme::highContrast());
    }

    void eitherSourceTurnsItOn()
    {
        QVERIFY(!Theme::highContrast());
        Theme::setDesktopContrast(true);
        QVERIFY(Theme::highContrast());
        Theme::setIncreaseContrast(true);
        Theme::setDesktopContrast(false);
        QVERIFY(Theme::highContrast());
        QCOMPARE(QColor(Theme::actionFace), Theme::actionFace.high().toQColor());
        Theme::setIncreaseContrast(false);
        QVERIFY(!Theme::highContrast());
        QCOMPARE(QColor(Theme::actionFace), Theme::actionFace.standard().toQColor());
    }

    void aChangeReachesTheShownPanelAndGoesBackWithoutATrace()
    {
        Store store(/*autoload=*/false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        const QImage before = renderWidget(view, 2);
        const QPointF open = TestSupport::centreIn(*view.hero()->openButton(), view);
        QVERIFY(TestSupport::near(TestSupport::pixelAt(before, open + QPointF(0, 6)),
                                  Theme::actionFace.standard().toQColor()));

        Theme::setDesktopContrast(true);
        const QImage high = renderWidget(view, 2);
        QVERIFY(TestSupport::near(TestSupport::pixelAt(high, open + QPointF(0, 6)),
                                  Theme::actionFace.high().toQColor()));
        // Qt's own palettes follow: a text field's hint.
        QCOMPARE(view.palette().color(QPalette::PlaceholderText), Theme::placeholderText.high().toQColor());

        Theme::setDesktopContrast(false);
        QCOMPARE(renderWidget(view, 2), before);
        QCOMPARE(view.palette().color(QPalette::PlaceholderText),
                 Theme::placeholderText.standard().toQColor());
    }

    void theSettingsFieldFollowsTheContrast()
    {
        Store store(/*autoload=*/false);
        SettingsView settings(store);
        const QString usual = settings.tokenField()->palette().color(QPalette::PlaceholderText).name();
        Theme::setIncreaseContrast(true);
        QCOMPARE(settings.tokenField()->palette().color(QPalette::PlaceholderText).name(),
                 Theme::placeholderText.high().toQColor().name());
        Theme::setIncreaseContrast(false);
        QCOMPARE(settings.tokenField()->palette().color(QPalette::PlaceholderText).name(), usual);
    }

    void portalValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("high");
        const auto wrapped = [](const QVariant& value) { return QVariant::fromValue(QDBusVariant(value)); };
        QTest::newRow("1 asks") << QVariant::fromValue(uint(1)) << true;
        QTest::newRow("0 does not") << QVariant::fromValue(uint(0)) << false;
        QTest::newRow("unknown 2 is no preference") << QVariant::fromValue(uint(2)) << false;
        QTest::newRow("signed 1 is another type") << QVariant::fromValue(int(1)) << false;
        QTest::newRow("true is another type") << QVariant(true) << false;
        QTest::newRow("text") << QVariant(QStringLiteral("1")) << false;
        QTest::newRow("nothing") << QVariant() << false;
        QTest::newRow("in a variant") << wrapped(QVariant::fromValue(uint(1))) << true;
        QTest::newRow("in two variants (Read)") << wrapped(wrapped(QVariant::fromValue(uint(1)))) << true;
        QTest::newRow("in three variants")
            << wrapped(wrapped(wrapped(QVariant::fromValue(uint(1))))) << false;
    }

    void portalValues()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, high);
        QCOMPARE(DesktopContrast::portalAsksHigh(value), high);
    }

    void kdeglobals_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("high");
        QTest::newRow("KDE's default") << QByteArray("[KDE]\ncontrast=7\n") << false;
        QTest::newRow("the top of the slider") << QByteArray("[KDE]\ncontrast=10\n") << true;
        QTest::newRow("nine") << QByteArray("[KDE]\r\ncontrast = 9\r\n") << true;
        QTest::newRow("past the slider") << QByteArray("[KDE]\ncontrast=99\n") << false;
        QTest::newRow("not a number") << QByteArray("[KDE]\ncontrast=high\n") << false;
        QTest::newRow("another group's contrast") << QByteArray("[Effects]\ncontrast=10\n") << false;
        QTest::newRow("the last line wins") << QByteArray("[KDE]\ncontrast=10\n[KDE]\ncontrast=4\n") << false;
        QTest::newRow("a high-contrast scheme")
            << QByteArray("[General]\nColorScheme=Breeze High Contrast\n") << true;
        QTest::newRow("another scheme") << QByteArray("[General]\nColorScheme[$e]=BreezeDark\n") << false;
        QTest::newRow("empty") << QByteArray() << false;
        static const char binary[] = "\0[KDE\n\xff=\n[KDE]contrast=10";
        QTest::newRow("binary") << QByteArray(binary, sizeof binary - 1) << false;
    }

    void kdeglobals()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, high);
        QCOMPARE(DesktopContrast::kdeglobalsAsksHigh(text), high);
    }

    void followsThePortal_data()
    {
        QTest::addColumn<bool>("hasReadOne");
        QTest::newRow("ReadOne") << true;
        QTest::newRow("the first version's Read") << false;
    }

    void followsThePortal()
    {
        QFETCH(bool, hasReadOne);
        QDBusConnection portalBus =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, FakePortal::connectionName());
        FakePortal portal;
        portal.hasReadOne = hasReadOne;
        portal.contrast = QVariant::fromValue(uint(1));
        QVERIFY(portalBus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                         QDBusConnection::ExportAllSlots));
        QVERIFY(portalBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

        {
            DesktopContrast contrast;
            QTRY_VERIFY(contrast.isHigh());
            QSignalSpy changed(&contrast, &DesktopContrast::changed);
            const auto announce = [&portalBus](const QString& key, const QVariant& value) {
                QDBusMessage signal = QDBusMessage::createSignal(
                    QStringLiteral("/org/freedesktop/portal/desktop"),
                    QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
                signal << QStringLiteral("org.freedesktop.appearance") << key
                       << QVariant::fromValue(QDBusVariant(value));
                QVERIFY(portalBus.send(signal));
            };
            // Another key, and a value of the wrong type, change nothing; a 0 turns it off.
            announce(QStringLiteral("color-scheme"), QVariant::fromValue(uint(0)));
            announce(QStringLiteral("contrast"), QVariant(QStringLiteral("0")));
            announce(QStringLiteral("contrast"), QVariant::fromValue(uint(0)));
            QTRY_VERIFY(!contrast.isHigh());
            QCOMPARE(changed.size(), 1);
            announce(QStringLiteral("contrast"), QVariant::fromValue(uint(1)));
            QTRY_VERIFY(contrast.isHigh());
        }
        portalBus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        portalBus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
        QDBusConnection::disconnectFromBus(FakePortal::connectionName());
    }

    void aPortalThatStartsLaterIsRead()
    {
        DesktopContrast contrast;
        QVERIFY(!contrast.isHigh());
        QDBusConnection portalBus =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, FakePortal::connectionName());
        FakePortal portal;
        portal.contrast = QVariant::fromValue(uint(1));
        QVERIFY(portalBus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                         QDBusConnection::ExportAllSlots));
        QVERIFY(portalBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
        QTRY_VERIFY(contrast.isHigh());
        portalBus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        portalBus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
        QDBusConnection::disconnectFromBus(FakePortal::connectionName());
    }

    void followsGnomesKeyOnGnomeAlone()
    {
        QVERIFY(writeGnomeSchema());
        g_autoptr(GSettings) settings = g_settings_new("org.gnome.desktop.a11y.interface");
        g_settings_set_boolean(settings, "high-contrast", TRUE);

        qputenv("XDG_CURRENT_DESKTOP", "sway");
        QVERIFY(!DesktopContrast().isHigh());

        qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
        DesktopContrast contrast;
        QVERIFY(contrast.isHigh());
        QSignalSpy changed(&contrast, &DesktopContrast::changed);
        g_settings_set_boolean(settings, "high-contrast", FALSE);
        QTRY_VERIFY(!contrast.isHigh());
        g_settings_set_boolean(settings, "high-contrast", TRUE);
        QTRY_VERIFY(contrast.isHigh());
        QCOMPARE(changed.size(), 2);
        g_settings_set_boolean(settings, "high-contrast", FALSE);
    }

    void followsKdeglobalsOnKdeAlone()
    {
        const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                                 .filePath(QStringLiteral("kdeglobals"));
        QVERIFY(path.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
        const auto write = [&path](const QByteArray& text) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text);
        };
        write("[General]\nColorScheme=BreezeDark\n[KDE]\ncontrast=10\n");

        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
        QVERIFY(!DesktopContrast().isHigh());

        qputenv("XDG_CURRENT_DESKTOP", "KDE");
        DesktopContrast contrast;
        QVERIFY(contrast.isHigh());
        // KConfig announces the written file; any sender may, and only the file counts.
        write("[KDE]\ncontrast=7\n");
        QDBusMessage notice = QDBusMessage::createSignal(QStringLiteral("/kdeglobals"),
                                                         QStringLiteral("org.kde.kconfig.notify"),
                                                         QStringLiteral("ConfigChanged"));
        QVERIFY(QDBusConnection::sessionBus().send(notice));
        QTRY_VERIFY(!contrast.isHigh());
        QFile::remove(path);
    }

private:
    // GNOME's schema as gsettings-desktop-schemas has it, compiled into the suite's folder.
    bool writeGnomeSchema()
    {
        QFile schema(m_schemas.filePath(QStringLiteral("org.gnome.desktop.a11y.interface.gschema.xml")));
        if (!schema.open(QIODevice::WriteOnly))
            return false;
        schema.write(R"(<schemalist>
  <schema id="org.gnome.desktop.a11y.interface" path="/org/gnome/desktop/a11y/interface/">
    <key name="high-contrast" type="b"><default>false</default></key>
  </schema>
</schemalist>
)");
        schema.close();
        return QProcess::execute(QStringLiteral("glib-compile-schemas"), {m_schemas.path()}) == 0;
    }

    QTemporaryDir m_schemas;
};

QTEST_MAIN(ContrastTest)
#include "tst_contrast.moc"
