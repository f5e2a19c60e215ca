// The history's costs: one refresh's write (40 posts), the momentum of 12 tiles against five years
// of history, the history page's first paint over those five years, and the file's size after a
// simulated year of refreshes every 15 minutes. `bench_history view` measures only the page.
#include "history/History.h"
#include "history/HistoryKeeper.h"
#include "history/Momentum.h"
#include "history/Trends.h"
#include "store/Store.h"
#include "views/HistoryView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr qint64 kQuarter = 900;
constexpr qint64 kDay = 86400;

double medianOf(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The newest 40 posts at `now` of an account that posts once a day, their views growing with age.
QList<Post> postsAt(const QDateTime& now)
{
    QList<Post> posts;
    const qint64 newestDay = now.toSecsSinceEpoch() / kDay;
    for (qint64 i = 0; i < 40; ++i) {
        const qint64 published = (newestDay - i) * kDay;
        if (published > now.toSecsSinceEpoch())
            continue;
        Post post;
        post.id = QString::number(published);
        post.mediaType = QStringLiteral("VIDEO");
        post.timestamp = QDateTime::fromSecsSinceEpoch(published, Qt::UTC);
        const qint64 age = now.toSecsSinceEpoch() - published;
        post.views = 100 + age / 60 + (published % 7) * 50;
        post.likes = *post.views / 20;
        post.reach = *post.views / 2;
        post.skipRate = 30 + double(published % 11);
        post.isTrial = published % 13 == 0;
        posts.append(post);
    }
    return posts;
}

// Fills `path` with `days` of refreshes ending at `end` through the app's own writes, compacting
// daily as the app does (or not at all: samples a day apart are what compaction leaves anyway).
// The copy the app reloads into memory after each compaction is left out: it costs time, not
// bytes. Returns each compaction's time in ms.
QList<double> simulate(const QString& path, const QDateTime& end, int days, qint64 step = kQuarter,
                       bool compactDaily = true)
{
    const std::unique_ptr<History> history = History::open(path, History::Access::write);
    const QDateTime start = end.addDays(-days);
    QDateTime compacted;
    QList<double> compactions;
    for (QDateTime at = start; at <= end; at = at.addSecs(step)) {
        history->record(QStringLiteral("acct"), at, postsAt(at), 5000 + at.toSecsSinceEpoch() / kDay);
        if (compactDaily && (!compacted.isValid() || compacted.secsTo(at) >= kDay)) {
            QElapsedTimer one;
            one.start();
            history->compact(at);
            compactions.append(double(one.nsecsElapsed()) / 1e6);
            compacted = at;
        }
    }
    return compactions;
}

// Two million samples as a long-used, uncompacted file holds them: 40 posts, 50,000 refreshes each.
void fillWithTwoMillion(const QString& path, const QDateTime& end)
{
    {
        const std::unique_ptr<History> history = History::open(path, History::Access::write);
        history->record(QStringLiteral("acct"), end.addDays(-600), postsAt(end), 5000);
    }
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    const QByteArray fill =
        QStringLiteral(
            "BEGIN; WITH RECURSIVE step(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM step WHERE n < 50000) "
            "INSERT OR IGNORE INTO samples(post, time, views, likes) SELECT posts.id, %1 + n * 900, n, n / "
            "20 "
            "FROM step, posts; COMMIT;")
            .arg(end.addDays(-600).toSecsSinceEpoch())
            .toUtf8();
    sqlite3_exec(db, fill.constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The first refresh's history work on a file of two million samples (opening, loading, the daily
// compaction), and the longest the GUI thread went without its event loop meanwhile.
void firstRefreshOnTwoMillion(const QString& folder, const QDateTime& end)
{
    const QString path = folder + QStringLiteral("/two-million.sqlite");
    fillWithTwoMillion(path, end);
    const QString copy = path + QStringLiteral(".copy");
    QFile::copy(path, copy);
    const QList<Post> posts = postsAt(end);

    // As the refresh did it before the writer thread: on the GUI thread, all of it a stall.
    {
        Trends trends(copy);
        QElapsedTimer work;
        work.start();
        trends.record(QStringLiteral("acct"), end, posts, 6000);
        trends.state(posts, end);
        std::printf("two million samples, first refresh's history work: %.0f ms\n",
                    double(work.nsecsElapsed()) / 1e6);
    }

    // As the app does it now: on the writer thread, while the GUI thread's loop ticks every ms.
    HistoryKeeper keeper(path);
    QEventLoop loop;
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    QTimer ticks;
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&] { longest = std::max(longest, sinceTick.restart()); });
    bool done = false;
    [](HistoryKeeper& keeper, QList<Post> posts, QDateTime end, bool& done,
       QEventLoop& loop) -> QCoro::Task<void> {
        co_await keeper.record(QStringLiteral("acct"), end, posts, 6000);
        done = true;
        loop.quit();
    }(keeper, posts, end, done, loop);
    sinceTick.start();
    ticks.start();
    if (!done)
        loop.exec();
    std::printf("the same on the writer thread: the GUI thread's longest wait for its loop %lld ms\n",
                static_cast<long long>(longest));
}

// Five years of compacted history in `path`, written daily and hourly over the last 90 days.
void fillFiveYears(const QString& path, const QDateTime& end)
{
    // Compaction leaves one sample a day before the last 90 days: written daily there, hourly after.
    simulate(path, end.addDays(-90), 5 * 365 - 90, kDay, false);
    simulate(path, end, 90, 3600);
    auto history = History::open(path, History::Access::write);
    history->compact(end);
}

// The history page of the newest post over five years: the chart's query on the writer thread's
// side, then a fresh page's first paint at two pixels per point, each the median of 20.
void historyPageOnFiveYears(const QString& path, const QDateTime& end)
{
    Trends trends(path);
    const QList<Post> posts = postsAt(end);
    trends.state(posts, end); // opens and loads the file, as the first refresh does
    QList<double> queries;
    HistoryChart chart;
    for (int round = 0; round < 20; ++round) {
        QElapsedTimer one;
        one.start();
        chart = trends.chart(posts.at(1).id);
        queries.append(double(one.nsecsElapsed()) / 1e6);
    }
    std::printf("history page's chart against five years: median %.2f ms (%lld points, %lld band ages, "
                "%lld follower counts)\n",
                medianOf(queries), static_cast<long long>(chart.line.size()),
                static_cast<long long>(chart.usual.size()), static_cast<long long>(chart.followers.size()));

    Store store(/*autoload=*/false);
    store.setPosts(posts);
    QList<double> paints;
    for (int round = 0; round < 20; ++round) {
        HistoryView view(store, posts.at(1));
        view.setChart(chart);
        view.resize(view.sizeHint());
        QImage image(view.size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::transparent);
        QElapsedTimer one;
        one.start();
        view.render(&image);
        paints.append(double(one.nsecsElapsed()) / 1e6);
    }
    std::printf("history page's first paint over five years: median %.2f ms, max %.2f ms\n", medianOf(paints),
                *std::max_element(paints.begin(), paints.end()));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Each figure shows as it is measured, on a terminal or in a log.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir folder;
    const QDateTime end(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC);

    if (app.arguments().contains(QStringLiteral("view"))) {
        const QString five = folder.filePath(QStringLiteral("five.sqlite"));
        fillFiveYears(five, end);
        historyPageOnFiveYears(five, end);
        return 0;
    }

    firstRefreshOnTwoMillion(folder.path(), end);

    // A year: size of the file after compaction.
    const QString year = folder.filePath(QStringLiteral("year.sqlite"));
    QElapsedTimer timer;
    timer.start();
    const QList<double> compactions = simulate(year, end, 365);
    {
        auto history = History::open(year, History::Access::write);
        history->compact(end);
    }
    std::printf("a simulated year (35040 refreshes of 40 posts) in %.1f s\n", double(timer.elapsed()) / 1000);
    std::printf("daily compaction over the year: median %.1f ms, last %.1f ms, max %.1f ms\n",
                medianOf(compactions), compactions.last(),
                *std::max_element(compactions.begin(), compactions.end()));
    const qint64 bytes = QFileInfo(year).size() + QFileInfo(year + QStringLiteral("-wal")).size();
    std::printf("database after a year: %.2f MB (file and journal)\n", double(bytes) / 1e6);

    // One refresh's write on top of that year, as the app does it.
    {
        Trends trends(year);
        QList<double> writes;
        for (int i = 1; i <= 41; ++i) {
            const QDateTime at = end.addSecs(i * kQuarter);
            const QList<Post> posts = postsAt(at);
            QElapsedTimer one;
            one.start();
            trends.record(QStringLiteral("acct"), at, posts, 6000);
            writes.append(double(one.nsecsElapsed()) / 1e6);
        }
        writes.removeFirst(); // the first opens the file and compacts
        std::printf("one refresh's history write, 40 posts: median %.2f ms, max %.2f ms\n", medianOf(writes),
                    *std::max_element(writes.begin(), writes.end()));
    }

    // Five years of compacted history: momentum for the 12 tiles of a tab.
    const QString five = folder.filePath(QStringLiteral("five.sqlite"));
    fillFiveYears(five, end);
    {
        auto history = History::open(five, History::Access::write);
        const QList<PostHistory> all = history->posts();
        QList<Post> tiles = postsAt(end);
        tiles.resize(12);
        QList<double> runs;
        for (int round = 0; round < 50; ++round) {
            QElapsedTimer one;
            one.start();
            int found = 0;
            for (const Post& post : tiles)
                found += Momentum::reading(post, end.toSecsSinceEpoch(), all).has_value();
            runs.append(double(one.nsecsElapsed()) / 1e6);
            if (round == 0)
                std::printf("five years: %lld posts; %d of 12 tiles have a momentum\n",
                            static_cast<long long>(all.size()), found);
        }
        std::printf("momentum for 12 tiles against five years: median %.3f ms\n", medianOf(runs));
        QElapsedTimer load;
        load.start();
        const QList<PostHistory> again = history->posts();
        std::printf("reading five years into memory (at start): %.1f ms\n",
                    double(load.nsecsElapsed()) / 1e6);
    }
    historyPageOnFiveYears(five, end);
    return 0;
}
