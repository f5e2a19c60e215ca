// snapshot.json next to the thumbnails: the JSON written, and the headline read back from it.
#include "base/Paths.h"
#include "store/Snapshot.h"

#include "thumbnails/Thumbnails.h"

#include "support/FileSizeLimit.h"
#include "support/FixedClock.h"
#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <sys/stat.h>

namespace {

using TestSupport::modeOf;

// Returns the raw bytes, or nothing when the file cannot be opened. It shares its name with the
// parser that takes bytes, so readSnapshot(readSnapshot()) reads the file and then parses it.
QByteArray readSnapshot()
{
    QFile file(snapshotPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Everything but the id and the views is fixed. The 42 likes are what the headline tests expect
// from a post without views.
Post makePost(const QString& id, std::optional<qint64> views)
{
    Post post;
    post.id = id;
    post.caption = QStringLiteral("caption of ") + id;
    post.mediaType = QStringLiteral("IMAGE");
    post.thumbURL = QUrl(QStringLiteral("https://cdn.example.com/") + id + QStringLiteral(".jpg"));
    post.permalink = QUrl(QStringLiteral("https://www.instagram.com/p/") + id);
    post.timestamp = QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
    post.likes = 42;
    post.comments = 3;
    post.views = views;
    return post;
}

// Posts at even positions have views and those at odd ones have none, so two posts already cover
// both shapes: 17900 with 1000 views and 17901 without.
QList<Post> somePosts(int count)
{
    QList<Post> posts;
    for (int i = 0; i < count; ++i)
        posts << makePost(QString::number(17900 + i), i % 2 ? std::nullopt : std::optional<qint64>(1000 + i));
    return posts;
}

} // namespace

class TestSnapshot : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::requireIsolatedHome();
        // saveSnapshot() does not create the folder, so it has to exist, closed to other users,
        // before the first test writes.
        QVERIFY(QFileInfo(Paths::cacheFolder()).isDir());
        QCOMPARE(modeOf(Paths::cacheFolder()), 0700);
    }

    // Runs after every row, failed ones included. Where the name is a link, this removes the link
    // and not the file it leads to.
    void cleanup() { QFile::remove(snapshotPath()); }

    void writesOneCompactObject_data()
    {
        QTest::addColumn<QList<Post>>("posts");
        QTest::addColumn<std::optional<qint64>>("followers");
        QTest::addColumn<QByteArray>("followersText"); // as it must appear in the file
        QTest::newRow("40 posts and followers")
            << somePosts(40) << std::optional<qint64>(12345) << QByteArray("\"followers\":12345");
        QTest::newRow("followers not read") << somePosts(2) << std::optional<qint64>() << QByteArray();
        // Zero followers is a known number and must be written, unlike an unknown count, whose key
        // is left out.
        QTest::newRow("no posts") << QList<Post>() << std::optional<qint64>(0)
                                  << QByteArray("\"followers\":0");
        // 2^53 + 1 has no exact double: a detour through one would write 9007199254740992.
        QTest::newRow("followers past 2^53 stay exact")
            << somePosts(1) << std::optional<qint64>(9007199254740993)
            << QByteArray("\"followers\":9007199254740993");
    }

    void writesOneCompactObject()
    {
        QFETCH(QList<Post>, posts);
        QFETCH(std::optional<qint64>, followers);
        QFETCH(QByteArray, followersText);

        QVERIFY(saveSnapshot(QStringLiteral("studio.k\u00f6ln"), posts, followers));
        const QByteArray bytes = readSnapshot();
        QVERIFY(!bytes.contains('\n'));
        const QJsonObject snapshot = QJsonDocument::fromJson(bytes).object();

        // QJsonObject lists its keys sorted, so "followers" goes in front of "posts". The exact
        // list also shows that no token time is written when none is passed.
        QStringList expectedKeys{QStringLiteral("posts"), QStringLiteral("updated"),
                                 QStringLiteral("username")};
        if (followers)
            expectedKeys.prepend(QStringLiteral("followers"));
        QCOMPARE(snapshot.keys(), expectedKeys); // no null "followers" when it is unknown
        QCOMPARE(snapshot.value(QStringLiteral("username")).toString(), QStringLiteral("studio.k\u00f6ln"));
        QJsonArray expectedPosts;
        for (const Post& post : std::as_const(posts))
            expectedPosts.append(post.toJson());
        QCOMPARE(snapshot.value(QStringLiteral("posts")).toArray(), expectedPosts);
        // Looks at the raw text, since reading the number back as a double would hide the lost
        // last digit.
        if (followers)
            QVERIFY2(bytes.contains(followersText), bytes.constData());
    }

    // An unknown count is left out, not written as null: readSnapshotHeadline() refuses a post
    // whose "views" is null.
    void postWithoutViewsHasNoViewsKey()
    {
        saveSnapshot(QStringLiteral("demo"), {makePost(QStringLiteral("1"), std::nullopt), makePost("2", 7)},
                     {});
        const QJsonArray posts =
            QJsonDocument::fromJson(readSnapshot()).object().value(QStringLiteral("posts")).toArray();
        // Guards the two index accesses below, as a failed check returns from the test.
        QCOMPARE(posts.size(), 2);
        QVERIFY(!posts[0].toObject().contains(QStringLiteral("views")));
        QCOMPARE(posts[1].toObject().value(QStringLiteral("views")).toInteger(), 7);
    }

    void updatedIsTheTimeOfWriting()
    {
        // Holds the time still, so that the moment of writing and clock.time() in the checks are
        // the same.
        const TestSupport::FixedClock clock;
        saveSnapshot(QStringLiteral("demo"), somePosts(3), 10);

        const QJsonValue updated =
            QJsonDocument::fromJson(readSnapshot()).object().value(QStringLiteral("updated"));
        QVERIFY(updated.isDouble());
        // The check after this one counts from 2001 by hand, so a mistake shared by the writer and
        // secondsSinceReferenceDate() would still show.
        QCOMPARE(updated.toDouble(), secondsSinceReferenceDate(clock.time()));
        // Seconds from 2001-01-01 UTC, not from 1970.
        const QDateTime decoded =
            QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).addMSecs(qint64(updated.toDouble() * 1000));
        QCOMPARE(decoded, clock.time());
    }

    void earlierSnapshotIsReplacedWhole()
    {
        saveSnapshot(QStringLiteral("first"), somePosts(2), 1);
        // Opened before the second save and read after it. Had the file been rewritten in place,
        // this handle would show the second snapshot, or a part of it.
        QFile earlier(snapshotPath());
        QVERIFY(earlier.open(QIODevice::ReadOnly));

        saveSnapshot(QStringLiteral("second"), somePosts(5), 2);
        // A new file took the name: a reader that had the old one open still reads all of it.
        QCOMPARE(QJsonDocument::fromJson(earlier.readAll()).object().value("username").toString(),
                 QStringLiteral("first"));
        QCOMPARE(QJsonDocument::fromJson(readSnapshot()).object().value("username").toString(),
                 QStringLiteral("second"));
        // Hidden files are listed too, so a temporary file left over from either save would show
        // up.
        QCOMPARE(QDir(Paths::cacheFolder()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("snapshot.json")});
    }

    // The numbers are the user's own business, also in a snapshot an older version left readable.
    void snapshotIsPrivate_data()
    {
        QTest::addColumn<int>("oldMode"); // -1: none before
        QTest::newRow("first snapshot") << -1;
        QTest::newRow("over one readable by all") << 0644;
    }

    void snapshotIsPrivate()
    {
        QFETCH(int, oldMode);
        // The mode is set with chmod because the umask has a say in the mode of a newly created
        // file. The save must end at 0600 and not take over the old file's 0644.
        if (oldMode >= 0) {
            QFile old(snapshotPath());
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("{}");
            old.close();
            QVERIFY(::chmod(QFile::encodeName(snapshotPath()).constData(), mode_t(oldMode)) == 0);
        }
        QVERIFY(saveSnapshot(QStringLiteral("demo"), somePosts(2), 1));
        QCOMPARE(modeOf(snapshotPath()), 0600);
    }

    // A link planted at the snapshot's name is replaced, and the file it leads to keeps its content.
    void linkAtTheNameIsReplaced_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("a dotfile") << QStringLiteral(".bashrc");
        // Here the link dangles, and the file it names must still not exist after the save.
        QTest::newRow("a file not there yet") << QStringLiteral(".config/autostart/x.desktop");
    }

    void linkAtTheNameIsReplaced()
    {
        QFETCH(QString, target);
        const QString targetPath = qEnvironmentVariable("HOME") + u'/' + target;
        const bool existing = target == QLatin1String(".bashrc");
        if (existing) {
            QFile file(targetPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("export PATH=/usr/bin\n");
        }
        // The first argument is the file led to, the second the link's own name.
        QVERIFY(QFile::link(targetPath, snapshotPath()));

        QVERIFY(saveSnapshot(QStringLiteral("demo"), somePosts(2), 1));
        // Needed besides reading the snapshot back, which would also succeed through a link that
        // had been written through.
        QVERIFY(!QFileInfo(snapshotPath()).isSymLink());
        QVERIFY(readSnapshotHeadline(readSnapshot()));
        if (existing) {
            QFile file(targetPath);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("export PATH=/usr/bin\n"));
            // cleanup() removes only the snapshot, so the file made in HOME has to go here.
            QFile::remove(targetPath);
        } else {
            QVERIFY(!QFileInfo::exists(targetPath));
        }
    }

    // A full disk: the save reports failure and the last good snapshot stays whole and alone.
    void fullDiskKeepsTheLastSnapshot_data()
    {
        QTest::addColumn<int>("room"); // bytes a file may still grow to
        // With no room the first byte already fails. With 300 bytes the write can begin but not
        // finish, so a partly written file has to be cleared away as well.
        QTest::newRow("nothing left") << 0;
        QTest::newRow("a few hundred bytes left") << 300;
    }

    void fullDiskKeepsTheLastSnapshot()
    {
        QFETCH(int, room);
        QVERIFY(saveSnapshot(QStringLiteral("good"), somePosts(3), 7));
        const QByteArray good = readSnapshot();
        // The snapshot of 40 posts is longer than this one of three, so if this one exceeds the
        // room, the next save cannot fit either.
        QVERIFY(good.size() > room);

        bool saved = true;
        QString problem;
        {
            // The inner block confines the limit to this one save; the checks after it run without
            // it.
            const TestSupport::FileSizeLimit full{rlim_t(room)};
            // The nullopt stands for an unknown token time and is there only to reach the last
            // parameter, which receives the reason for the failure.
            saved = saveSnapshot(QStringLiteral("lost"), somePosts(40), 8, std::nullopt, &problem);
        }
        QVERIFY(!saved);
        QVERIFY(!problem.isEmpty());
        // Compared byte for byte: a failed save may not even touch the file that was there.
        QCOMPARE(readSnapshot(), good);
        QCOMPARE(QDir(Paths::cacheFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("snapshot.json")});
    }

    void missingFolderIsNotCreated()
    {
        QVERIFY(QDir(Paths::cacheFolder()).removeRecursively());
        QVERIFY(!saveSnapshot(QStringLiteral("demo"), somePosts(1), 1));
        QVERIFY(!QFileInfo::exists(Paths::cacheFolder()));
        // Later tests save into this folder, so it is put back.
        QVERIFY(QDir().mkpath(Paths::cacheFolder()));
    }

    void headlineReadsBackWhatWasWritten_data()
    {
        QTest::addColumn<QList<Post>>("posts");
        QTest::addColumn<std::optional<qint64>>("headline");
        // Has far more views than any post it is paired with, so a headline taken from it by
        // mistake could not go unnoticed.
        const Post trial = [] {
            Post post = makePost(QStringLiteral("t"), 5'000'000);
            post.isTrial = true;
            return post;
        }();
        // The headline is the number of one post, 48200, and not the sum 48207.
        QTest::newRow("views") << QList<Post>{makePost("a", 48'200), makePost("b", 7)}
                               << std::optional<qint64>(48'200);
        QTest::newRow("likes without views")
            << QList<Post>{makePost("a", std::nullopt)} << std::optional<qint64>(42);
        // Zero views are a known count: the headline is 0 and does not fall back to the 42 likes.
        QTest::newRow("trial reels skipped")
            << QList<Post>{trial, makePost("a", 0)} << std::optional<qint64>(0);
        // The snapshot itself still reads; it just has no number to show.
        QTest::newRow("only trial reels") << QList<Post>{trial} << std::optional<qint64>();
        QTest::newRow("no posts") << QList<Post>{} << std::optional<qint64>();
        QTest::newRow("past 2^53") << QList<Post>{makePost("a", 9007199254740993)}
                                   << std::optional<qint64>(9007199254740993);
    }

    void headlineReadsBackWhatWasWritten()
    {
        QFETCH(QList<Post>, posts);
        QFETCH(std::optional<qint64>, headline);
        const TestSupport::FixedClock clock;
        QVERIFY(saveSnapshot(QStringLiteral("studio.k\u00f6ln"), posts, 10));
        const std::optional<SnapshotHeadline> read = readSnapshotHeadline(readSnapshot());
        // Two kinds of "nothing" are kept apart: an empty result means the file was refused, while
        // an empty headline inside a result means that no post could carry one.
        QVERIFY(read);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(*read, (SnapshotHeadline{QStringLiteral("studio.k\u00f6ln"), clock.time(), headline}));
    }

    // The headline reads posts only as far as the one that carries it: a later post the panel
    // could not show leaves the status bar its number, an earlier one does not.
    void headlineReadsOnlyAsFarAsItNeeds_data()
    {
        QTest::addColumn<QByteArray>("posts");
        QTest::addColumn<std::optional<qint64>>("headline");
        const QByteArray trial = R"({"id":"t","isTrial":true,"likes":9,"views":5000000})";
        const QByteArray posted = R"({"id":"p","isTrial":false,"likes":3,"views":48200})";
        const QByteArray broken = R"({"id":"b","isTrial":false,"likes":"3"})";
        // The trial reel is skipped, 48200 is found, and the bad post behind it is never reached.
        QTest::newRow("broken after the headline")
            << trial + "," + posted + "," + broken << std::optional<qint64>(48'200);
        QTest::newRow("broken before the headline")
            << trial + "," + broken + "," + posted << std::optional<qint64>();
        // Skipping the trial reel makes the reader go on to the bad post, so the whole snapshot is
        // refused.
        QTest::newRow("broken after trial reels only") << trial + "," + broken << std::optional<qint64>();
    }

    void headlineReadsOnlyAsFarAsItNeeds()
    {
        QFETCH(QByteArray, posts);
        QFETCH(std::optional<qint64>, headline);
        // "updated" counts seconds from 2001: 800000000 is a little over 9259 days and falls in
        // May 2026.
        const QByteArray bytes = R"({"username":"a","updated":800000000,"posts":[)" + posts + "]}";
        const std::optional<SnapshotHeadline> read = readSnapshotHeadline(bytes);
        // An empty headline in this table means that the snapshot is refused, unlike in the test
        // before, where it could still be read.
        QCOMPARE(read.has_value(), headline.has_value());
        if (read)
            QCOMPARE(read->headline, headline);
    }

    void foreignSnapshotIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray post = R"({"id":"1","isTrial":false,"likes":3})";
        // Wraps a list of posts in an otherwise valid snapshot, so that a row built with it
        // differs from a good one in a single place.
        const auto snapshot = [](const QByteArray& posts, const QByteArray& updated = "800000000") {
            return R"({"username":"a","updated":)" + updated + R"(,"posts":[)" + posts + "]}";
        };
        // If the wrapper or the sample post were refused for a reason of their own, the rows using
        // them would pass without testing anything.
        QVERIFY(readSnapshotHeadline(snapshot(post))); // the fixture itself is sound

        QTest::newRow("empty file") << QByteArray();
        // Takes off the closing brace of the post as well as the "]}" after it, so the text stops
        // inside the post.
        QTest::newRow("cut short") << snapshot(post).chopped(3);
        QTest::newRow("an array") << QByteArray("[" + post + "]");
        QTest::newRow("posts not an array") << QByteArray(R"({"username":"a","updated":1,"posts":{}})");
        QTest::newRow("no user name") << QByteArray(R"({"updated":1,"posts":[]})");
        QTest::newRow("updated as text") << snapshot(post, R"("yesterday")");
        // A valid JSON number that no date can hold, so checking the type alone is not enough.
        QTest::newRow("updated beyond any calendar") << snapshot(post, "1e300");
        QTest::newRow("a post that is no object") << snapshot("null");
        // A missing flag is not taken as false: a trial reel could then end up as the headline.
        QTest::newRow("isTrial missing") << snapshot(R"({"likes":3})");
        QTest::newRow("likes as text") << snapshot(R"({"isTrial":false,"likes":"3"})");
        QTest::newRow("likes fractional") << snapshot(R"({"isTrial":false,"likes":3.5})");
        // Leaving "views" out is fine, as the sample post does; null is not.
        QTest::newRow("views null") << snapshot(R"({"isTrial":false,"likes":3,"views":null})");
        // A signed 64-bit number ends near 9.2e18, so 1e30 must be refused and not clamped or
        // wrapped.
        QTest::newRow("views past 64 bits") << snapshot(R"({"isTrial":false,"likes":3,"views":1e30})");
    }

    void foreignSnapshotIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(readSnapshotHeadline(bytes), std::nullopt);
    }
    // What the app shows at start is what the last refresh wrote, post for post.
    void theWholeSnapshotReadsBack_data()
    {
        QTest::addColumn<QList<Post>>("posts");
        QTest::addColumn<std::optional<qint64>>("followers");
        // One above 2^53, to show that the views come back exactly on the full read too.
        Post full = makePost(QStringLiteral("17901"), 9'007'199'254'740'993);
        full.reach = 120;
        full.saves = 4;
        full.shares = 2;
        full.skipRate = 34.5;
        full.isTrial = true;
        // Covers letters outside ASCII, a right-to-left override and an emoji that takes two
        // UTF-16 units; all must come back unchanged.
        full.caption = QStringLiteral("ümlaut \u202e and 😀");
        QTest::newRow("forty") << somePosts(40) << std::optional<qint64>(1234);
        // One post with the optional numbers filled in beside one without them, so a missing value
        // must not return as zero or be carried over from its neighbour.
        QTest::newRow("every field") << QList<Post>{full, makePost("17902", std::nullopt)}
                                     << std::optional<qint64>();
        QTest::newRow("no posts") << QList<Post>{} << std::optional<qint64>(0);
    }

    void theWholeSnapshotReadsBack()
    {
        QFETCH(QList<Post>, posts);
        QFETCH(std::optional<qint64>, followers);
        const TestSupport::FixedClock clock;
        QVERIFY(saveSnapshot(QStringLiteral("studio.k\u00f6ln"), posts, followers));
        const std::optional<SnapshotContent> read = readSnapshot(readSnapshot());
        QVERIFY(read);
        QCOMPARE(read->username, QStringLiteral("studio.k\u00f6ln"));
        QCOMPARE(read->updated, clock.time());
        // Compares whole posts in order, so a field lost in writing or in reading shows up here if
        // Post's comparison covers it.
        QCOMPARE(read->posts, posts);
        QCOMPARE(read->followers, followers);
    }

    // Stricter than the headline: every post must read, with its date; a link that is no URL is
    // left out rather than followed.
    void theWholeSnapshotRefusesWhatItCannotShow_data()
    {
        QTest::addColumn<QByteArray>("post");
        QTest::addColumn<bool>("read");
        QTest::newRow("sound") << QByteArray(R"({"id":"1","isTrial":false,"likes":3,"timestamp":1})") << true;
        // The headline reader accepts this very post; only the full read asks for a date.
        QTest::newRow("no date") << QByteArray(R"({"id":"1","isTrial":false,"likes":3})") << false;
        QTest::newRow("date beyond any calendar")
            << QByteArray(R"({"id":"1","isTrial":false,"likes":3,"timestamp":1e300})") << false;
        QTest::newRow("id a number") << QByteArray(R"({"id":1,"isTrial":false,"likes":3,"timestamp":1})")
                                     << false;
        QTest::newRow("comments as text")
            << QByteArray(R"({"id":"1","isTrial":false,"likes":3,"timestamp":1,"comments":"2"})") << false;
        QTest::newRow("skip rate as text")
            << QByteArray(R"({"id":"1","isTrial":false,"likes":3,"timestamp":1,"skipRate":"5"})") << false;
        QTest::newRow("link a number")
            << QByteArray(R"({"id":"1","isTrial":false,"likes":3,"timestamp":1,"permalink":5})") << false;
        // "%zz" is no valid percent-encoding. The link is dropped but the post kept, whereas a
        // link of another JSON type refuses the whole snapshot.
        QTest::newRow("link no URL")
            << QByteArray(R"({"id":"1","isTrial":false,"likes":3,"timestamp":1,"permalink":"%zz"})") << true;
    }

    void theWholeSnapshotRefusesWhatItCannotShow()
    {
        QFETCH(QByteArray, post);
        QFETCH(bool, read);
        const QByteArray bytes = R"({"username":"a","updated":800000000,"posts":[)" + post + "]}";
        const std::optional<SnapshotContent> content = readSnapshot(bytes);
        QCOMPARE(content.has_value(), read);
        // Holds for both accepted rows: "sound" never had a link, and the other one lost its
        // broken link.
        if (content)
            QVERIFY(!content->posts.first().permalink);
        // Followers, when there, are a whole number.
        QVERIFY(!readSnapshot(R"({"username":"a","updated":1,"posts":[],"followers":"12"})"));
    }

    // Which stored token the posts were fetched with: kept to the millisecond when known, left out
    // when not; of another type, the file is no snapshot of ours. Headline readers pass it by.
    void theTokenTimeReadsBack()
    {
        // The 345 ms are there to show that the time is not cut to whole seconds.
        const QDateTime stored(QDate(2025, 12, 6), QTime(5, 49, 12, 345), Qt::UTC);
        QVERIFY(saveSnapshot(QStringLiteral("a"), somePosts(2), 1, stored));
        QCOMPARE(readSnapshot(readSnapshot())->tokenRefreshedAt, std::optional(stored));
        QVERIFY(readSnapshotHeadline(readSnapshot()));

        // Without the key the snapshot still reads and the time is empty. The next two lines have
        // the key with a value that is no usable time, and that refuses the file.
        QCOMPARE(readSnapshot(R"({"username":"a","updated":1,"posts":[]})")->tokenRefreshedAt, std::nullopt);
        QVERIFY(!readSnapshot(R"({"username":"a","updated":1,"posts":[],"tokenRefreshedAt":"1"})"));
        QVERIFY(!readSnapshot(R"({"username":"a","updated":1,"posts":[],"tokenRefreshedAt":1e300})"));
    }

    // A pipe at the name is not waited on; a file larger than any snapshot is not read whole.
    void theFileIsReadWithoutWaiting()
    {
        QVERIFY(QDir().mkpath(Paths::cacheFolder()));
        // mkfifo() fails when the name is already taken.
        QFile::remove(snapshotPath());
        QCOMPARE(::mkfifo(QFile::encodeName(snapshotPath()).constData(), 0600), 0);
        // A plain open for reading blocks on a pipe until someone opens it for writing. Nobody
        // does here, so a reader that waited would hang the test.
        const SnapshotFile pipe = readSnapshotFile(snapshotPath());
        QVERIFY(!pipe.bytes);
        QVERIFY(pipe.problem.contains(QStringLiteral("not a regular file")));
        QFile::remove(snapshotPath());

        QVERIFY(!readSnapshotFile(snapshotPath()).bytes); // none yet
        QFile big(snapshotPath());
        QVERIFY(big.open(QIODevice::WriteOnly));
        // Growing the file by resize() needs no data to be written. Three times the limit leaves a
        // clear gap between reading it all and stopping early.
        QVERIFY(big.resize(3 * maxSnapshotBytes));
        big.close();
        const SnapshotFile read = readSnapshotFile(snapshotPath());
        QVERIFY(read.bytes);
        // Going past the limit tells a file that is too large from one that just fits; staying
        // below twice the limit shows that reading stopped early.
        QVERIFY(read.bytes->size() > maxSnapshotBytes);
        QVERIFY(read.bytes->size() < 2 * maxSnapshotBytes);
        QVERIFY(!readSnapshot(*read.bytes));
    }
};

QTEST_GUILESS_MAIN(TestSnapshot)
#include "tst_snapshot.moc"
