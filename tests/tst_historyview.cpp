// The history page: the figures the history works out for it, how it opens and closes, what a
// screen reader hears, its layout at every text size and its snapshot.
#include "graph/Demo.h"
#include "history/HistoryChart.h"
#include "history/HistoryKeeper.h"
#include "store/Store.h"
#include "support/Async.h"
#include "support/ViewFixture.h"
#include "text/Multiples.h"
#include "text/Numbers.h"
#include "views/Animation.h"
#include "views/CapsuleButton.h"
#include "views/Hero.h"
#include "views/HistoryView.h"
#include "views/PanelView.h"
#include "views/Theme.h"
#include "views/TopBar.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroFuture>

using TestSupport::await;

namespace {

constexpr qint64 kHour = 3600;
const QDateTime kStart(QDate(2026, 11, 1), QTime(0, 0), Qt::UTC);

// Four earlier posts gaining 100, 200, 300 and 400 views an hour, published an hour apart, and
// one later post gaining 500 an hour; refreshes every 6 hours for 10 days, followers +10 each.
struct Seeded {
    static constexpr int refreshes = 41;
    static qint64 published(int k) { return kStart.toSecsSinceEpoch() + (k < 4 ? k : 10) * kHour; }
    static qint64 rate(int k) { return (k + 1) * 100; }

    static QList<Post> postsAt(qint64 time)
    {
        QList<Post> posts;
        for (int k = 0; k < 5; ++k) {
            Post post;
            post.id = QStringLiteral("p%1").arg(k);
            post.mediaType = QStringLiteral("VIDEO");
            post.timestamp = QDateTime::fromSecsSinceEpoch(published(k), Qt::UTC);
            post.views = rate(k) * (time - published(k)) / kHour;
            post.likes = *post.views / 10;
            posts.append(post);
        }
        return posts;
    }

    static QCoro::Task<HistoryChart> fill(HistoryKeeper& keeper)
    {
        for (int n = 0; n < refreshes; ++n) {
            const qint64 time = published(4) + n * 6 * kHour;
            co_await keeper.record(QStringLiteral("acct"), QDateTime::fromSecsSinceEpoch(time, Qt::UTC),
                                   postsAt(time), 1000 + n * 10);
        }
        QFuture<HistoryChart> chart = keeper.chart(QStringLiteral("p4"));
        co_return co_await chart;
    }
};

// A chart made to measure: a post line over `hours`, a band from `peers` posts, followers.
HistoryChart madeChart(qint64 hours, bool views, int peers, int followerSamples)
{
    HistoryChart chart;
    chart.post = QStringLiteral("demo1");
    chart.views = views;
    for (qint64 h = 0; h <= hours; h += std::max<qint64>(1, hours / 20))
        chart.line.append({h * kHour, 500 * h});
    if (peers > 0) {
        for (const auto& [age, value] : chart.line)
            chart.usual.append({.age = age,
                                .low = double(value) * 0.3,
                                .median = double(value) * 0.5,
                                .high = double(value) * 0.8,
                                .peers = peers});
        chart.multiple = 2.0;
    }
    for (int i = 0; i < followerSamples; ++i)
        chart.followers.append({kStart.toSecsSinceEpoch() + i * 24 * kHour, 10000 + i * 30});
    if (followerSamples > 7)
        chart.followersWeek = 210;
    return chart;
}

QAction* historyAction(const PanelView& view)
{
    for (QAction* action : view.topBar()->menu()->actions()) {
        if (action->text() == u"History")
            return action;
    }
    return nullptr;
}

} // namespace

Q_DECLARE_METATYPE(Theme::TextSize)
Q_DECLARE_METATYPE(HistoryChart)

class HistoryViewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Animations::setInstant(true); }

    void percentiles_data()
    {
        QTest::addColumn<QList<double>>("sorted");
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("expected");
        const QList<double> four{100, 200, 300, 400};
        QTest::newRow("median of four") << four << 50.0 << 250.0;
        QTest::newRow("25th of four") << four << 25.0 << 175.0;
        QTest::newRow("75th of four") << four << 75.0 << 325.0;
        QTest::newRow("lowest") << four << 0.0 << 100.0;
        QTest::newRow("highest") << four << 100.0 << 400.0;
        QTest::newRow("one value") << QList<double>{7} << 25.0 << 7.0;
        QTest::newRow("none") << QList<double>{} << 50.0 << 0.0;
    }

    void percentiles()
    {
        QFETCH(QList<double>, sorted);
        QFETCH(double, p);
        QFETCH(double, expected);
        QCOMPARE(HistoryCharts::percentile(sorted, p), expected);
    }

    // The band at each age is the earlier posts' 25th, 50th and 75th percentile at that very age.
    void chartOfASeededHistory()
    {
        QTemporaryDir folder;
        HistoryKeeper keeper(folder.filePath(QStringLiteral("history.sqlite")));
        const HistoryChart chart = await(Seeded::fill(keeper));

        QCOMPARE(chart.post, QStringLiteral("p4"));
        QVERIFY(chart.views);
        QCOMPARE(chart.line.size(), Seeded::refreshes);
        QCOMPARE(chart.line.first(), (std::pair<qint64, qint64>{0, 0}));
        const qint64 last = (Seeded::refreshes - 1) * 6 * kHour;
        QCOMPARE(chart.line.last(), (std::pair<qint64, qint64>{last, 500 * last / kHour}));

        // Before the earlier posts' first samples there is nothing to compare with.
        QVERIFY(!chart.usual.isEmpty());
        QVERIFY(chart.usual.first().age > 0);
        QCOMPARE(chart.usual.last().age, last);
        for (const HistoryChart::Usual& usual : chart.usual) {
            const double hours = double(usual.age) / kHour;
            QCOMPARE(usual.peers, 4);
            QCOMPARE(usual.low, 175 * hours);
            QCOMPARE(usual.median, 250 * hours);
            QCOMPARE(usual.high, 325 * hours);
        }
        QVERIFY(chart.multiple);
        QCOMPARE(*chart.multiple, 2.0);

        QCOMPARE(chart.followers.size(), Seeded::refreshes);
        QCOMPARE(chart.followers.last().count, 1000 + (Seeded::refreshes - 1) * 10);
        QCOMPARE(chart.followersWeek, std::optional<qint64>(28 * 10));
    }

    // The band leaves out the post itself, later posts and the other tab's.
    void peersAreEarlierPostsOfTheSameTab()
    {
        QList<PostHistory> posts;
        const auto post = [](QString id, qint64 published, bool trial, qint64 rate) {
            PostHistory history{
                .id = std::move(id), .kind = {}, .isTrial = trial, .published = published, .samples = {}};
            for (qint64 h = 0; h <= 10; ++h)
                history.samples.append({.time = published + h * kHour, .views = rate * h});
            return history;
        };
        posts << post("a", 0, false, 10) << post("b", 100, false, 20) << post("c", 200, false, 30)
              << post("trial", 300, true, 1000) << post("later", 900, false, 5000)
              << post("x", 400, false, 70);
        const HistoryChart chart = HistoryCharts::chart(QStringLiteral("x"), posts, {});
        QVERIFY(!chart.usual.isEmpty());
        for (const HistoryChart::Usual& usual : chart.usual) {
            QCOMPARE(usual.peers, 3);
            QCOMPARE(usual.median, 20.0 * double(usual.age) / kHour);
        }
        // Fewer than three earlier posts: a line without a band.
        posts.removeFirst();
        const HistoryChart alone = HistoryCharts::chart(QStringLiteral("x"), posts, {});
        QCOMPARE(alone.line.size(), 11);
        QVERIFY(alone.usual.isEmpty());
        QVERIFY(!alone.multiple);
        QVERIFY(HistoryCharts::chart(QStringLiteral("unknown"), posts, {}).line.isEmpty());
    }

    void longSeriesAreThinned()
    {
        QList<FollowerSample> many;
        for (qint64 i = 0; i < 5000; ++i)
            many.append({i, i});
        const QList<FollowerSample> kept = HistoryCharts::thinned(many);
        QCOMPARE(kept.size(), HistoryCharts::maximumPoints);
        QCOMPARE(kept.first(), many.first());
        QCOMPARE(kept.last(), many.last());
    }

    void opensFromTheMenu()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        const std::optional<Post> heroPost = view.hero()->focusPost();
        QVERIFY(heroPost);
        QAction* history = historyAction(view);
        QVERIFY(history);
        history->trigger();
        QVERIFY(view.showHistory());
        QVERIFY(!view.hero()->isVisibleTo(&view));
        QVERIFY(view.topBar()->closeButton()->isVisibleTo(&view));
        QCOMPARE(view.historyView()->post(), heroPost);
        // The demo's made-up history, from the writer thread.
        QTRY_VERIFY(view.historyView()->chart().has_value());
        QCOMPARE(view.historyView()->chart()->post, heroPost->id);
        QVERIFY(view.historyView()->chart()->line.size() >= HistoryCharts::minimumPoints);
        QVERIFY(!view.historyView()->chart()->usual.isEmpty());
        QVERIFY(view.historyView()->geometry().bottom() < view.sizeHint().height());

        QTest::mouseClick(view.topBar()->closeButton(), Qt::LeftButton);
        QVERIFY(!view.showHistory());
        QVERIFY(view.hero()->isVisibleTo(&view));
    }

    // A click on the hero's number or curve opens its post's history; its right column does not.
    void opensFromTheHero()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        view.resize(view.sizeHint());
        Hero* hero = view.hero();
        const QPoint right(hero->width() - 4, hero->height() / 3);
        QTest::mouseClick(hero, Qt::LeftButton, {}, right);
        QVERIFY(!view.showHistory());
        const std::optional<Post> shown = hero->focusPost();
        QTest::mouseClick(hero, Qt::LeftButton, {}, QPoint(20, hero->height() / 3));
        QVERIFY(view.showHistory());
        QCOMPARE(view.historyView()->post(), shown);
    }

    void escapeClosesItFirst()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.topBar()->menuButton()->setFocus();
        view.setShowHistory(true);
        // It is a stop of its own, after ×.
        QCOMPARE(view.focusStops(), (QList<QWidget*>{view.topBar()->closeButton(), view.historyView()}));
        QVERIFY(view.historyView()->focusPolicy() & Qt::TabFocus);
        view.historyView()->setFocus();
        QTest::keyClick(view.historyView(), Qt::Key_Escape);
        QVERIFY(!view.showHistory());
        QVERIFY(view.hero()->isVisibleTo(&view));
        QCOMPARE(QApplication::focusWidget(), view.topBar()->menuButton());
    }

    void accessibleText_data()
    {
        QTest::addColumn<HistoryChart>("chart");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::newRow("full")
            << madeChart(96, true, 12, 30)
            << "Views over 4 days: 48K now, 2.0× the usual at this age; followers 11K, +210 "
               "this week"
            << "The usual is the median of 12 earlier posts at the same age, 24K; the middle "
               "half of them had 14K to 38K.";
        QTest::newRow("no band, no week")
            << madeChart(20, false, 0, 3)
            << "Likes over 20 hours: 10K now, too few earlier posts to compare; "
               "followers 10K"
            << QString();
        QTest::newRow("short") << madeChart(0, true, 0, 1)
                               << "Views: not enough history yet; followers: not enough history yet"
                               << QString();
    }

    void accessibleText()
    {
        QFETCH(HistoryChart, chart);
        QFETCH(QString, name);
        QFETCH(QString, description);
        Store store(false);
        HistoryView view(store, std::nullopt);
        QTRY_VERIFY(view.chart().has_value()); // the store's own answer first, then ours
        view.setChart(chart);
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&view);
        QVERIFY(node);
        QCOMPARE(node->role(), QAccessible::Chart);
        QCOMPARE(node->text(QAccessible::Name), name);
        QCOMPARE(node->text(QAccessible::Description), description);
    }

    void emptyHistorySaysSo()
    {
        Store store(false);
        HistoryView view(store, std::nullopt);
        view.setChart(HistoryChart{});
        QStringList texts;
        for (const HistoryView::Text& text : view.layout(Theme::contentWidth).texts)
            texts.append(text.text);
        QCOMPARE(texts.count(QStringLiteral("Not enough history yet")), 2);
        QVERIFY(view.layout(Theme::contentWidth).postChart.isEmpty());
        QVERIFY(view.layout(Theme::contentWidth).followerChart.isEmpty());
    }

    void everyTextSizeFits_data()
    {
        QTest::addColumn<Theme::TextSize>("size");
        QTest::addColumn<HistoryChart>("chart");
        for (const auto& [size, name] :
             {std::pair{Theme::TextSize::standard, "normal"}, std::pair{Theme::TextSize::large, "large"},
              std::pair{Theme::TextSize::larger, "larger"}}) {
            QTest::addRow("%s, full", name) << size << madeChart(2400, true, 123456, 900);
            QTest::addRow("%s, empty", name) << size << HistoryChart{};
        }
    }

    // Every text inside the page, none over another, the charts clear of the texts.
    void everyTextSizeFits()
    {
        QFETCH(Theme::TextSize, size);
        QFETCH(HistoryChart, chart);
        Theme::setTextSize(size);
        const auto reset = qScopeGuard([] { Theme::setTextSize(Theme::TextSize::standard); });
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView panel(store);
        panel.setShowHistory(true);
        QTRY_VERIFY(panel.historyView()->chart().has_value());
        HistoryView* view = panel.historyView();
        view->setChart(chart);
        panel.resize(panel.sizeHint());
        QVERIFY(panel.geometry().contains(view->geometry().translated(panel.pos())));
        const HistoryView::Layout layout = view->layout(view->width());
        QCOMPARE(layout.height, double(view->height()));
        const QRectF bounds(QPointF(0, 0), QSizeF(view->size()));
        for (qsizetype i = 0; i < layout.texts.size(); ++i) {
            const HistoryView::Text& text = layout.texts[i];
            QVERIFY2(bounds.contains(text.rect), qPrintable(text.text));
            QVERIFY2(text.rect.width() + 0.5 >= QFontMetricsF(text.font).horizontalAdvance(text.text) ||
                         text.rect.height() > QFontMetricsF(text.font).height() * 1.5,
                     qPrintable(text.text));
            for (const QRectF& box : {layout.postChart, layout.followerChart})
                QVERIFY2(!box.intersects(text.rect), qPrintable(text.text));
            for (qsizetype j = i + 1; j < layout.texts.size(); ++j)
                QVERIFY2(!text.rect.intersects(layout.texts[j].rect),
                         qPrintable(text.text + QStringLiteral(" / ") + layout.texts[j].text));
        }
    }

    void snapshotDrawsThePage()
    {
        QTemporaryDir folder;
        const QString plain = folder.filePath(QStringLiteral("plain.png"));
        const QString history = folder.filePath(QStringLiteral("history.png"));
        for (const QStringList& arguments :
             {QStringList{"--snapshot", plain}, QStringList{"--snapshot", history, "history"}}) {
            QProcess process;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            process.setProcessEnvironment(environment);
            process.start(QStringLiteral(TALLYWICK_BINARY), arguments);
            QVERIFY(process.waitForFinished(60000));
            QCOMPARE(process.exitCode(), 0);
        }
        const QImage page(history);
        const QImage posts(plain);
        QVERIFY(!page.isNull());
        QCOMPARE(page.width(), posts.width());
        QVERIFY(page != posts);
        // The post's line is there, in its colour.
        bool line = false;
        for (int y = 0; y < page.height() && !line; ++y) {
            for (int x = 0; x < page.width() && !line; ++x)
                line = TestSupport::near(page.pixelColor(x, y), QColor(Theme::historyPost), 2);
        }
        QVERIFY(line);
    }
    void rightToLeftThePageTurnsRound()
    {
        // Titles on the right, value labels right of the charts, and time running leftwards:
        // "published" under the right end of the post's chart, "now" under the left end of the
        // followers'.
        Store store(false);
        HistoryView view(store, std::nullopt);
        QTRY_VERIFY(view.chart().has_value());
        view.setChart(madeChart(96, true, 12, 30));
        const double width = 300;
        const HistoryView::Layout ltr = view.layout(width);
        view.setLayoutDirection(Qt::RightToLeft);
        const HistoryView::Layout rtl = view.layout(width);
        const auto mirrored = [width](const QRectF& r) {
            return QRectF(width - r.right(), r.y(), r.width(), r.height());
        };
        QCOMPARE(rtl.texts.size(), ltr.texts.size());
        for (qsizetype i = 0; i < ltr.texts.size(); ++i) {
            QCOMPARE(rtl.texts[i].text, ltr.texts[i].text);
            QCOMPARE(rtl.texts[i].rect, mirrored(ltr.texts[i].rect));
        }
        QVERIFY(!ltr.postChart.isEmpty() && !ltr.followerChart.isEmpty());
        for (const auto& [left, right] :
             {std::pair{ltr.postChart, rtl.postChart}, std::pair{ltr.followerChart, rtl.followerChart},
              std::pair{ltr.legendLine, rtl.legendLine}, std::pair{ltr.legendBand, rtl.legendBand}})
            QCOMPARE(right, mirrored(left));
        const auto textRect = [&rtl](const QString& text) {
            for (const HistoryView::Text& shown : rtl.texts) {
                if (shown.text == text)
                    return shown.rect;
            }
            return QRectF();
        };
        QCOMPARE(textRect(QStringLiteral("published")).right(), rtl.postChart.right());
        QCOMPARE(textRect(QStringLiteral("now")).left(), rtl.followerChart.left());
    }
};

QTEST_MAIN(HistoryViewTest)
#include "tst_historyview.moc"
