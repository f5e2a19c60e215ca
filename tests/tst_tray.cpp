#include "store/Store.h"
#include "support/DrivenClock.h"
#include "support/Events.h"
#include "support/Posts.h"
#include "support/TestEnvironment.h"
#include "text/Numbers.h"
#include "tray/TrayItem.h"
#include "views/Theme.h"

#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

using TestSupport::post;

using namespace Qt::StringLiterals;

class TestTray : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestSupport::requireIsolatedHome(); }

    void symbolIsLightBarChart()
    {
        const QIcon icon = TrayItem::symbolIcon();
        QVERIFY(!icon.isNull());
        const QImage image = icon.pixmap(QSize(22, 22)).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(22, 22));

        int drawn = 0;
        int clear = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() == 0) {
                    ++clear;
                } else if (pixel.alpha() == 255) {
                    ++drawn;
                    QVERIFY2(pixel.lightness() > 220, qPrintable(pixel.name()));
                }
            }
        }
        // Solid bars on a see-through ground.
        QVERIFY(drawn > 0);
        QVERIFY(clear > 0);
    }

    // XEmbed trays report a double click as a click, a second click and a double click: the
    // panel gets one click from it.
    void doubleClickIsOneClick()
    {
        const TestSupport::DoubleClickInterval interval(200);
        const TestSupport::DrivenClock clock;

        TrayItem tray;
        auto* icon = tray.findChild<QSystemTrayIcon*>();
        QVERIFY(icon);
        QSignalSpy clicks(&tray, &TrayItem::clicked);
        Q_EMIT icon->activated(QSystemTrayIcon::Trigger);
        Q_EMIT icon->activated(QSystemTrayIcon::Trigger);
        Q_EMIT icon->activated(QSystemTrayIcon::DoubleClick);
        QCOMPARE(clicks.size(), 1);
        clock.advance(199);
        Q_EMIT icon->activated(QSystemTrayIcon::Trigger);
        QCOMPARE(clicks.size(), 1);
        // Counted from the click that went through, not from the last one swallowed.
        clock.advance(1);
        Q_EMIT icon->activated(QSystemTrayIcon::Trigger);
        QCOMPARE(clicks.size(), 2);
    }

    void menuOpensTellsThePanel()
    {
        TrayItem tray;
        QSignalSpy opened(&tray, &TrayItem::menuOpened);
        tray.menu()->popup(QPoint(10, 10));
        QCOMPARE(opened.size(), 1);
        tray.menu()->close();
    }

    // Only GNOME Shell's extension answers a left click with the menu; the others activate.
    void menuOnClick_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("menu");
        QTest::newRow("GNOME Shell") << "gnome-shell" << true;
        QTest::newRow("Plasma") << "plasmashell" << false;
        QTest::newRow("Plasma's kded") << "kded5" << false;
        QTest::newRow("Xfce's panel") << "xfce4-panel" << false;
        QTest::newRow("waybar") << "waybar" << false;
        QTest::newRow("a name that only starts alike") << "gnome-shell-cal" << false;
        QTest::newRow("unknown") << "" << false;
    }

    void menuOnClick()
    {
        QFETCH(QString, program);
        QFETCH(bool, menu);
        QCOMPARE(TrayItem::menuOnClick(program), menu);
    }

    void shadeForTheTray_data()
    {
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<TrayItem::Shade>("shade");
        const QColor unknown;
        using S = TrayItem::Shade;
        QTest::newRow("nothing known") << unknown << unknown << S::light;
        QTest::newRow("trayer's grey") << unknown << QColor(0xbe, 0xbe, 0xbe) << S::dark;
        QTest::newRow("Breeze's light panel") << unknown << QColor(0xef, 0xf0, 0xf1) << S::dark;
        QTest::newRow("Breeze Dark's panel") << unknown << QColor(0x31, 0x36, 0x3b) << S::light;
        QTest::newRow("black") << unknown << QColor(Qt::black) << S::light;
        QTest::newRow("a mid grey, darker side") << unknown << QColor(0x70, 0x70, 0x70) << S::light;
        QTest::newRow("a mid grey, lighter side") << unknown << QColor(0x80, 0x80, 0x80) << S::dark;
        // The tray's own foreground wins over what shows behind the icon.
        QTest::newRow("light text on a light picture") << QColor(Qt::white) << QColor(Qt::white) << S::light;
        QTest::newRow("dark text") << QColor(0x20, 0x20, 0x20) << QColor(Qt::black) << S::dark;
    }

    void shadeForTheTray()
    {
        QFETCH(QColor, foreground);
        QFETCH(QColor, background);
        QFETCH(TrayItem::Shade, shade);
        const auto known = [](const QColor& colour) {
            return colour.isValid() ? std::optional(colour) : std::nullopt;
        };
        QCOMPARE(TrayItem::shadeFor(known(foreground), known(background)), shade);
    }

    // Each tray size has a picture drawn at that size, so none is a blurred scaling of another;
    // the dark one has the same shape.
    void symbolAtEveryTraySize_data()
    {
        QTest::addColumn<int>("size");
        for (int size : TrayItem::symbolSizes)
            QTest::addRow("%d px", size) << size;
    }

    void symbolAtEveryTraySize()
    {
        QFETCH(int, size);
        const QString symbol = QStringLiteral("chart.bar.fill");
        for (const auto& [shade, tint] : {std::pair(TrayItem::Shade::light, QColor(Theme::trayTint)),
                                          std::pair(TrayItem::Shade::dark, QColor(Theme::trayTintDark))}) {
            const QIcon icon = TrayItem::symbolIcon(shade);
            QVERIFY(icon.availableSizes().contains(QSize(size, size)));
            const QImage shown = icon.pixmap(QSize(size, size), 1.0)
                                     .toImage()
                                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            const QImage drawn =
                Theme::symbolImage(symbol, size, tint).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QCOMPARE(shown.size(), QSize(size, size));
            QCOMPARE(shown, drawn);
        }
        // A panel's own colour (Plasma's) is drawn alike.
        const QColor plasma(0xfc, 0xfc, 0xfc);
        QCOMPARE(
            TrayItem::symbolIcon(plasma)
                .pixmap(QSize(size, size), 1.0)
                .toImage()
                .convertToFormat(QImage::Format_ARGB32_Premultiplied),
            Theme::symbolImage(symbol, size, plasma).convertToFormat(QImage::Format_ARGB32_Premultiplied));
        // Dark bars are dark, against the light bars' lightness.
        const QImage dark =
            TrayItem::symbolIcon(TrayItem::Shade::dark).pixmap(QSize(size, size), 1.0).toImage();
        int solid = 0;
        for (int y = 0; y < dark.height(); ++y) {
            for (int x = 0; x < dark.width(); ++x) {
                const QColor pixel = dark.pixelColor(x, y);
                if (pixel.alpha() == 255) {
                    ++solid;
                    QVERIFY2(pixel.lightness() < 60, qPrintable(pixel.name()));
                }
            }
        }
        QVERIFY(solid > 0);
    }

    void headlineAndToolTip_data()
    {
        QTest::addColumn<QList<Post>>("posts");
        QTest::addColumn<QString>("toolTip");

        QTest::newRow("no posts") << QList<Post>{} << "Tallywick";
        QTest::newRow("views of the newest post")
            << QList<Post>{post("a", 12, 48'200), post("b", 5, 999)} << "Tallywick 48K";
        QTest::newRow("likes without views") << QList<Post>{post("a", 999, std::nullopt)} << "Tallywick 999";
        QTest::newRow("trial reels skipped")
            << QList<Post>{post("t", 1, 5'000'000, true), post("a", 1, 1'234)} << "Tallywick 1.2K";
        QTest::newRow("only trial reels") << QList<Post>{post("t", 1, 5'000, true)} << "Tallywick";
    }

    // The demo's number is marked as such; without a number there is nothing to mark.
    void demoToolTip_data()
    {
        QTest::addColumn<std::optional<qint64>>("headline");
        QTest::addColumn<bool>("demo");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("demo") << std::optional<qint64>(13'000) << true << "Tallywick 13K (demo)";
        QTest::newRow("account") << std::optional<qint64>(13'000) << false << "Tallywick 13K";
        QTest::newRow("demo without a number") << std::optional<qint64>() << true << "Tallywick";
    }

    void demoToolTip()
    {
        QFETCH(std::optional<qint64>, headline);
        QFETCH(bool, demo);
        QFETCH(QString, toolTip);
        TrayItem tray;
        tray.setHeadline(headline, demo);
        QCOMPARE(tray.toolTip(), toolTip);
        QCOMPARE(TrayItem::toolTip(headline, demo), toolTip);
    }

    // Beside the icon every character counts and the label's guide reckons with "888.8K": the
    // label keeps the short form in every locale, while the tooltip, which has room, takes the
    // locale's own.
    void theLabelKeepsItsShortFormInEveryLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<qint64>("headline");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << qint64(1'234'567)
                                << u"Tallywick 1,2\u00A0Mio."_s;
        QTest::newRow("Spanish") << QLocale(QLocale::Spanish, QLocale::Spain) << qint64(48'200)
                                 << u"Tallywick 48\u00A0mil"_s;
        QTest::newRow("Japanese") << QLocale(QLocale::Japanese, QLocale::Japan) << qint64(12'345)
                                  << u"Tallywick 1.2万"_s;
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << qint64(1'234'567)
                                 << u"Tallywick 1.2M"_s;
    }

    void theLabelKeepsItsShortFormInEveryLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(qint64, headline);
        QFETCH(QString, toolTip);
        QLocale::setDefault(locale);
        const auto restore =
            qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
        QCOMPARE(TrayItem::label(headline), u' ' + plainCompact(headline));
        QCOMPARE(TrayItem::toolTip(headline, false), toolTip);
    }

    void headlineAndToolTip()
    {
        QFETCH(QList<Post>, posts);
        QFETCH(QString, toolTip);

        Store store(/*autoload=*/false);
        store.setPosts(posts);
        TrayItem tray;
        QCOMPARE(tray.toolTip(), QStringLiteral("Tallywick"));
        tray.setHeadline(TrayItem::headline(store));
        QCOMPARE(tray.toolTip(), toolTip);
    }
};

QTEST_MAIN(TestTray)
#include "tst_tray.moc"
