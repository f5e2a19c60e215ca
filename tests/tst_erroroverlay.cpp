#include "FakeGraph.h"
#include "desktop/Keychain.h"
#include "graph/Demo.h"
#include "support/Async.h"
#include "support/GraphFixture.h"
#include "support/ViewFixture.h"
#include "views/CapsuleButton.h"
#include "views/ErrorOverlay.h"
#include "views/LinkButton.h"
#include "views/PostGrid.h"
#include "views/Render.h"
#include "views/SettingsView.h"
#include "views/SummaryBar.h"
#include "views/Theme.h"
#include "views/Tile.h"

#include <QJsonArray>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;
using TestSupport::pixelAt;
using TestSupport::ShownPanel;

// The error under the grid: cut short, making room for itself, put away.
class ErrorOverlayTest : public TestSupport::ViewSuite {
    Q_OBJECT

private Q_SLOTS:
    // A message of several lines makes room for itself below the grid: no tile's numbers are
    // covered, the bar moves down and comes back up when the message goes.
    void aLongErrorNeverCoversTheTiles_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("lines");
        QTest::newRow("one line") << "Instagram returned HTTP 500" << 1;
        QTest::newRow("two lines")
            << "Can't reach Instagram. Check your connection; Tallywick tries again in 15 "
               "minutes, and again after that if it has to."
            << 2;
        QTest::newRow("a few lines") << QStringLiteral("Invalid parameter value ").repeated(4'200) << 4;
    }

    void aLongErrorNeverCoversTheTiles()
    {
        QFETCH(QString, message);
        QFETCH(int, lines);
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        view.resize(view.sizeHint());
        const QSize before = view.sizeHint();
        const QRect gridBefore = view.grid()->geometry();
        const QRect barBefore = view.summaryBar()->geometry();
        QVERIFY(!view.errorOverlay()->isVisibleTo(&view));

        FakeGraph graph(QJsonObject{
            {"routes",
             QJsonArray{TestSupport::route("instagram", "/v24.0/me", QJsonObject{{"username", "viewer"}}),
                        TestSupport::route("instagram", "/v24.0/me/media",
                                           QJsonObject{{"error", QJsonObject{{"message", message}}}},
                                           400)}}});
        QVERIFY(TestSupport::serve(graph));
        QVERIFY(TestSupport::await(Keychain::save(QStringLiteral("EAAviewtest"))));
        TestSupport::await(store.refresh());
        // The token's refresh took the demo's posts away; posts of an account are shown again.
        store.setPosts(Demo::posts());
        const ErrorOverlay& overlay = *view.errorOverlay();
        QVERIFY(overlay.isVisibleTo(&view));
        QVERIFY(overlay.textHeight(Theme::contentWidth) > (lines - 0.5) * overlay.lineHeight());
        QVERIFY(overlay.textHeight(Theme::contentWidth) < (lines + 0.5) * overlay.lineHeight());

        // The grid stays; the bar moves down by the lines past the first.
        QCOMPARE(view.grid()->geometry(), gridBefore);
        const QRect bar = view.summaryBar()->geometry();
        QVERIFY(std::abs(bar.top() - barBefore.top() - overlay.extraHeight(Theme::contentWidth)) <= 1);
        QVERIFY(std::abs(view.sizeHint().height() - before.height() -
                         overlay.extraHeight(Theme::contentWidth)) <= 1);
        // Below every tile, above the bar, no wider than it.
        const QRect box = overlay.geometry();
        for (const Tile* tile : view.grid()->tiles())
            QVERIFY2(!QRect(tile->mapTo(&view, QPoint(0, 0)), tile->size()).intersects(box),
                     qPrintable(QStringLiteral("tile %1+%2, overlay from %3")
                                    .arg(tile->mapTo(&view, QPoint(0, 0)).y())
                                    .arg(tile->height())
                                    .arg(box.top())));
        QVERIFY(box.bottom() < bar.top());
        QVERIFY(box.width() <= bar.width() + 1);

        // Red text in the gap between the grid and the bar.
        const QImage image = renderWidget(view, 2);
        bool red = false;
        for (double y = gridBefore.bottom() + 1; y < bar.top() && !red; y += 0.5) {
            for (double x = bar.left(); x < bar.right() && !red; x += 0.5) {
                const QColor pixel = pixelAt(image, QPointF(x, y));
                red = pixel.alpha() > 200 && pixel.red() > 200 && pixel.green() < 120;
            }
        }
        QVERIFY(red);
        if (!qEnvironmentVariableIsEmpty("TALLYWICK_PNG_DIR"))
            image.save(qEnvironmentVariable("TALLYWICK_PNG_DIR") + "/error-" + QTest::currentDataTag() +
                       ".png");

        // Put away, the room goes with it.
        store.dismissError();
        QVERIFY(!overlay.isVisibleTo(&view));
        QCOMPARE(view.sizeHint(), before);
        QCOMPARE(view.summaryBar()->geometry(), barBefore);
    }

    // The × and Escape put the message away; the next failure brings it back, even the same one.
    void theErrorIsDismissed_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("×") << false;
        QTest::newRow("Escape") << true;
    }

    void theErrorIsDismissed()
    {
        QFETCH(bool, byKey);
        Store store(false);
        store.setPosts(Demo::posts());
        TestSupport::signInUnreachable(store);
        ShownPanel panel(store);
        ErrorOverlay& overlay = *panel.view.errorOverlay();
        QVERIFY(overlay.isVisible());
        const QString message = overlay.message();
        if (byKey) {
            overlay.closeButton()->setFocus();
            QTRY_VERIFY(overlay.closeButton()->hasFocus());
            QTest::keyClick(overlay.closeButton(), Qt::Key_Escape);
        } else {
            // The text is no target: a click there leaves the message.
            QTest::mouseClick(&overlay, Qt::LeftButton, {}, QPoint(2, overlay.height() - 2));
            QVERIFY(overlay.isVisible());
            QTest::mouseClick(overlay.closeButton(), Qt::LeftButton);
        }
        QVERIFY(!overlay.isVisible());
        QVERIFY(store.errorDismissed());

        TestSupport::await(store.refresh());
        QCOMPARE(overlay.message(), message);
        QVERIFY(overlay.isVisible());
    }

    void errorsAreCutToASentenceOrTwo_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short") << "Instagram returned HTTP 500"
                               << "Instagram returned HTTP 500";
        QTest::newRow("two sentences") << "Your Instagram sign-in has expired. Log in again from Settings."
                                       << "Your Instagram sign-in has expired. Log in again from Settings.";
        QTest::newRow("third sentence dropped") << "One. Two! Three? Four."
                                                << "One. Two!";
        QTest::newRow("dots inside words are no stops")
            << "Unsupported get request. Object 1.5 does not exist, see https://example.com/docs. Please "
               "read the docs."
            << "Unsupported get request. Object 1.5 does not exist, see https://example.com/docs.";
        QTest::newRow("line breaks and tabs") << "Bad\r\n\r\n\trequest\n"
                                              << "Bad request";
        QTest::newRow("escapes and overrides")
            << u"Bad\x1b[2J\x1b]52;c;eA==\x07 re\u202Equest\u2028end"_s << "Bad [2J ]52;c;eA== re quest end";
        QTest::newRow("long words cut at a space")
            << QString("lorem ").repeated(20'000) << QString("lorem ").repeated(39) + "lorem…";
        QTest::newRow("no spaces") << QString(100'000, u'x') << QString(239, u'x') + u'…';
        QTest::newRow("a pair is not split")
            << QString(238, u'x') + u"😀"_s.repeated(50) << QString(238, u'x') + u'…';
        QTest::newRow("long second sentence") << "Short. " + QString(500, u'y') + "."
                                              << "Short. " + QString(232, u'y') + u'…';
        QTest::newRow("sentences past the window") << QString(600, u' ') + "Late." << u"…"_s;
    }

    void errorsAreCutToASentenceOrTwo()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(ErrorOverlay::brief(message), shown);
        ErrorOverlay overlay;
        overlay.setMessage(message);
        QCOMPARE(overlay.message(), shown);
    }

    // A server's error of 100 000 characters leaves the grid visible and the settings page usable.
    void aHugeErrorKeepsToAFewLines()
    {
        const QString huge = QStringLiteral("Invalid parameter value ").repeated(4'200);
        FakeGraph graph(QJsonObject{
            {"routes",
             QJsonArray{TestSupport::route("instagram", "/v24.0/me", QJsonObject{{"username", "viewer"}}),
                        TestSupport::route("instagram", "/v24.0/me/media",
                                           QJsonObject{{"error", QJsonObject{{"message", huge}}}}, 400)}}});
        QVERIFY(TestSupport::serve(graph));
        QVERIFY(TestSupport::await(Keychain::save(QStringLiteral("EAAviewtest"))));
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        view.resize(view.sizeHint());
        TestSupport::await(store.refresh());
        // The token's refresh took the demo's posts away; posts of an account are shown again.
        store.setPosts(Demo::posts());
        QVERIFY(store.errorMessage());
        QVERIFY2(store.errorMessage()->size() >= huge.size() - 1,
                 qPrintable(store.errorMessage()->left(200)));

        // A few lines above the bar, reaching no higher than the last row of tiles.
        const ErrorOverlay& overlay = *view.errorOverlay();
        QVERIFY(overlay.isVisibleTo(&view));
        QVERIFY(overlay.message().endsWith(u'…'));
        QVERIFY(overlay.message().size() <= 241);
        QVERIFY(overlay.textHeight(Theme::contentWidth) <= 5 * overlay.lineHeight());
        const QList<Tile*> tiles = view.grid()->tiles();
        QVERIFY(!tiles.isEmpty());
        QVERIFY(overlay.geometry().top() >=
                tiles.last()->mapTo(&view, QPoint(0, 0)).y() + tiles.last()->height());

        view.setShowSettings(true);
        QCOMPARE(view.settingsView()->errorLabel()->text(), overlay.message());
    }
};

QTEST_MAIN(ErrorOverlayTest)
#include "tst_erroroverlay.moc"
