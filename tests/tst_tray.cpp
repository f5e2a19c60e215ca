#include "store/Store.h"
#include "support/Posts.h"
#include "support/TestEnvironment.h"
#include "tray/TrayItem.h"

#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyleHints>
#include <QSystemTrayIcon>
#include <QTest>

using TestSupport::post;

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
        QStyleHints* hints = QGuiApplication::styleHints();
        const int interval = hints->mouseDoubleClickInterval();
        const auto restore = qScopeGuard([&] { hints->setMouseDoubleClickInterval(interval); });
        hints->setMouseDoubleClickInterval(200);

        TrayItem tray;
        auto* icon = tray.findChild<QSystemTrayIcon*>();
        QVERIFY(icon);
        QSignalSpy clicks(&tray, &TrayItem::clicked);
        Q_EMIT icon->activated(QSystemTrayIcon::Trigger);
        Q_EMIT icon->activated(QSystemTrayIcon::Trigger);
        Q_EMIT icon->activated(QSystemTrayIcon::DoubleClick);
        QCOMPARE(clicks.size(), 1);
        QTest::qWait(300);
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

    void headlineAndToolTip()
    {
        QFETCH(QList<Post>, posts);
        QFETCH(QString, toolTip);

        Store store(/*autoload=*/false);
        store.setPosts(posts);
        store.setTab(Store::Tab::trials); // the headline always comes from the posted tab
        TrayItem tray;
        QCOMPARE(tray.toolTip(), QStringLiteral("Tallywick"));
        tray.setHeadline(TrayItem::headline(store));
        QCOMPARE(tray.toolTip(), toolTip);
    }
};

QTEST_MAIN(TestTray)
#include "tst_tray.moc"
