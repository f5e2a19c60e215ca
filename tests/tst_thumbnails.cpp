// Thumbnails: cache folder, downloads from a local server, shrinking and pruning.
#include "base/Paths.h"
#include "base/WriterThread.h"
#include "thumbnails/Thumbnails.h"

#include "support/Async.h"
#include "support/FileSizeLimit.h"
#include "support/ImageServer.h"
#include "support/Probe.h"
#include "support/TestEnvironment.h"
#include "support/TestImages.h"

#include "FakeGraph.h"
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTest>

#include <cstdio>
#include <memory>
#include <vector>

#include <sys/stat.h>

using TestSupport::await;
using TestSupport::ImageServer;
using TestSupport::ScopedEnvironment;

namespace {

// What load hands out, decoded as a tile decodes it, once the files it writes on the writer
// thread are there. A picture that does not decode fails the test: load hands out only those that do.
QHash<QString, QImage> loadStored(QList<Post> posts, int timeoutMs = 30'000)
{
    const QHash<QString, Thumbnails::Picture> pictures = await(Thumbnails::load(std::move(posts)), timeoutMs);
    WriterThread::waitForQueued();
    QHash<QString, QImage> images;
    for (auto it = pictures.cbegin(); it != pictures.cend(); ++it) {
        const QImage image = Thumbnails::decode(it->jpeg);
        if (image.isNull())
            qFatal("load handed out a picture that does not decode: %s", qPrintable(it.key()));
        images.insert(it.key(), image);
    }
    return images;
}

using TestSupport::modeOf;

// Set in the child that runs with a cache folder that cannot be resolved.
constexpr const char* kProbeVariable = "TALLYWICK_THUMBNAILS_PROBE";

// Sets just the two fields these tests need; the rest of the Post keeps its defaults.
Post post(const QString& id, std::optional<QUrl> thumbURL)
{
    Post p;
    p.id = id;
    p.thumbURL = std::move(thumbURL);
    return p;
}

// Read from the environment at each call, so it is the folder above the one that
// Paths::cacheFolder() gives.
QString cacheRoot()
{
    return qEnvironmentVariable("XDG_CACHE_HOME");
}

// Creates missing folders and replaces an existing file. It ends the process on failure because
// QVERIFY in a helper would return from the helper alone and let the test go on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("could not write %s", qPrintable(path));
}

// A missing file and an empty one both give an empty array, so the callers compare with content
// that is not empty.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file and folder below `folder`, relative to it, with its size: what a stray write would change.
QStringList treeListing(const QString& folder)
{
    QStringList entries;
    // Hidden and System bring in dot files, dangling links and FIFOs. Links to folders are listed
    // but not entered, as FollowSymlinks is not set.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // An entry looks like "Tallywick/x.jpg 812". A change that keeps the size does not show
        // here, which is why the test with decoys also compares their bytes.
        entries << QDir(folder).relativeFilePath(it.filePath()) + u' ' +
                       QString::number(it.fileInfo().size());
    }
    entries.sort();
    return entries;
}

// The top level of the cache folder, names only. Asking for the folder also creates it, so a test
// about its absence must not call this.
QStringList cacheEntries()
{
    QStringList names = QDir(Paths::cacheFolder())
                            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // QDir sorts without regard to case by default. This sort goes by character code, capitals
    // before small letters, and the expected lists are written in that order.
    names.sort();
    return names;
}

// A flat picture, so that it compresses far, with zero bytes after its end up to `fileSize`.
QByteArray flatPng(QSize size, qsizetype fileSize)
{
    QImage image(size, QImage::Format_Grayscale8);
    image.fill(0x80);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Quality 0 asks for the strongest PNG compression, which leaves room for the padding.
    if (!image.save(&buffer, "PNG", 0))
        qFatal("could not encode the test picture");
    // The padding length below would be negative if the picture were already larger than asked
    // for.
    if (png.size() > fileSize)
        qFatal("the test picture takes %lld bytes", qint64(png.size()));
    return png + QByteArray(fileSize - png.size(), '\0');
}

// Random pixels, which no JPEG compresses: the largest thumbnail file the cache can write.
QByteArray noisePng(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    quint32 state = 2463534242u;
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            line[x] = 0xFF000000u | (state & 0xFFFFFFu);
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        qFatal("could not encode the test picture");
    return png;
}

// A baseline JPEG of 64x64 whose three scans hold one component each (cjpeg -scans), which libjpeg
// can only decode by keeping every coefficient.
QByteArray oneComponentAScanJpeg()
{
    return QByteArray::fromBase64(
        "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAMCAgMCAgMDAwMEAwMEBQgFBQQEBQoHBwYIDAoMDAsKCwsNDhIQDQ4RDgsLEBYQ"
        "ERMUFRUVDA8XGBYUGBIUFRT/2wBDAQMEBAUEBQkFBQkUDQsNFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQU"
        "FBQUFBQUFBQUFBQUFBT/wAARCABAAEADASIAAhEBAxEB/8QAHwAAAQUBAQEBAQEAAAAAAAAAAAECAwQFBgcICQoL/8QAtRAA"
        "AgEDAwIEAwUFBAQAAAF9AQIDAAQRBRIhMUEGE1FhByJxFDKBkaEII0KxwRVS0fAkM2JyggkKFhcYGRolJicoKSo0NTY3ODk6"
        "Q0RFRkdISUpTVFVWV1hZWmNkZWZnaGlqc3R1dnd4eXqDhIWGh4iJipKTlJWWl5iZmqKjpKWmp6ipqrKztLW2t7i5usLDxMXG"
        "x8jJytLT1NXW19jZ2uHi4+Tl5ufo6erx8vP09fb3+Pn6/9oACAEBAAA/APFKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK"
        "KKKKKKKKKKKKKKKKKKKKKKKKKKK//8QAHwEAAwEBAQEBAQEBAQAAAAAAAAECAwQFBgcICQoL/8QAtREAAgECBAQDBAcFBAQA"
        "AQJ3AAECAxEEBSExBhJBUQdhcRMiMoEIFEKRobHBCSMzUvAVYnLRChYkNOEl8RcYGRomJygpKjU2Nzg5OkNERUZHSElKU1RV"
        "VldYWVpjZGVmZ2hpanN0dXZ3eHl6goOEhYaHiImKkpOUlZaXmJmaoqOkpaanqKmqsrO0tba3uLm6wsPExcbHyMnK0tPU1dbX"
        "2Nna4uPk5ebn6Onq8vP09fb3+Pn6/9oACAECEQA/APzcAAAAAAAAAA//2gAIAQMRAD8A/tUAAAAAAAAAA//Z");
}

// A progressive JPEG, as picture servers often send them.
QByteArray progressiveJpeg(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    if (!writer.write(image))
        qFatal("could not encode the test picture");
    return bytes;
}

// The child's part: prune everything, and say whether a folder was resolved.
int runProbe()
{
    Thumbnails::prune({});
    std::printf("%s\n", Paths::cacheFolder().isEmpty() ? "unresolved" : "resolved");
    return 0;
}

} // namespace

class TestThumbnails : public QObject {
    Q_OBJECT

    // The pictures of these tests come from this machine, as from a fake Graph API's.
    ScopedEnvironment m_localGraph{"TALLYWICK_INSTAGRAM_GRAPH_URL", "http://127.0.0.1:9"};

private Q_SLOTS:
    // The tests write to HOME and the cache home and delete there, so nothing may run against the
    // user's real folders.
    void initTestCase() { TestSupport::requireIsolatedHome(); }

    // Runs first: nothing before it may have asked for the folder.
    void emptyListTouchesNothing()
    {
        const QStringList before = treeListing(cacheRoot());
        QVERIFY(loadStored({}).isEmpty());
        QCOMPARE(treeListing(cacheRoot()), before);
        QVERIFY(!QFileInfo::exists(cacheRoot() + QStringLiteral("/Tallywick")));
    }

    // The folder is made for the user alone: mode 0700.
    void dirIsCreatedUnderTheCacheHome()
    {
        QCOMPARE(Paths::cacheFolder(), cacheRoot() + QStringLiteral("/Tallywick"));
        QVERIFY(QFileInfo(Paths::cacheFolder()).isDir());
        QCOMPARE(modeOf(Paths::cacheFolder()), 0700);
    }

    // Runs after every data row as well, so the next one starts with an empty cache folder.
    void cleanup()
    {
        // Empty the folder but keep it: it is created once per process.
        for (const QString& name : cacheEntries()) {
            const QString path = Paths::cacheFolder() + u'/' + name;
            // isDir() follows links, so a link to a folder counts as one. Without the second
            // check, removing recursively would empty the link's target, such as the "precious"
            // folder of pruneLeavesLinksAndTheirTargets().
            if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
                QDir(path).removeRecursively();
            else
                QFile::remove(path);
        }
    }

    // A file under the post's id is enough, whatever has become of its URL.
    void cachedFileIsServedWithoutRequest_data()
    {
        QTest::addColumn<bool>("withURL");
        QTest::newRow("URL changed since") << true;
        QTest::newRow("no URL any more") << false;
    }

    void cachedFileIsServedWithoutRequest()
    {
        QFETCH(bool, withURL);
        ImageServer server;
        server.serve(QStringLiteral("/new.jpg"), TestSupport::twoToneImage({300, 200}));
        writeFile(Paths::cacheFolder() + QStringLiteral("/1001.jpg"), TestSupport::twoToneImage({100, 50}));

        const auto url = withURL ? std::optional(server.url(QStringLiteral("/new.jpg"))) : std::nullopt;
        const auto images = loadStored({post(QStringLiteral("1001"), url)});
        QCOMPARE(images.value(QStringLiteral("1001")).size(), QSize(100, 50));
        QCOMPARE(server.requestCount(), 0);
    }

    void unreadableCachedFileIsDownloadedAgain()
    {
        ImageServer server;
        server.serve(QStringLiteral("/p.jpg"), TestSupport::twoToneImage({300, 200}));
        const QString file = Paths::cacheFolder() + QStringLiteral("/1002.jpg");
        writeFile(file, "not a picture");

        const auto images = loadStored({post(QStringLiteral("1002"), server.url("/p.jpg"))});
        QCOMPARE(images.value(QStringLiteral("1002")).size(), QSize(300, 200));
        QCOMPARE(QImageReader(file).size(), QSize(300, 200));
    }

    // What lies at a thumbnail's name and is more than this cache ever writes there is a miss:
    // judged by its header and size before it is decoded, and replaced by a download when the post
    // still has its picture.
    void hostileCachedFileIsAMiss_data()
    {
        QTest::addColumn<QByteArray>("cached");
        const QByteArray thumbnail = TestSupport::twoToneImage({360, 270});
        QTest::newRow("5700x5700 in a small file")
            << TestSupport::withClaimedSize(TestSupport::twoToneImage({64, 64}), {5700, 5700});
        QTest::newRow("30000x30000 declared")
            << TestSupport::withClaimedSize(TestSupport::twoToneImage({64, 64}), {30000, 30000});
        QTest::newRow("a side of 361") << TestSupport::twoToneImage({361, 200});
        QTest::newRow("a tall one") << TestSupport::twoToneImage({100, 400});
        QTest::newRow("larger than any thumbnail file") << thumbnail + QByteArray(300'000, '\0');
        QTest::newRow("cut short") << thumbnail.left(thumbnail.size() / 2);
        QTest::newRow("without its end") << thumbnail.chopped(2);
        QTest::newRow("a PNG under the name") << TestSupport::twoToneImage({100, 50}, "png");
        QTest::newRow("empty") << QByteArray();
    }

    // A tile decodes the bytes it was handed as the cache reads them: whatever no thumbnail of this
    // cache is stays undecoded there too.
    void hostileBytesDoNotDecode_data() { hostileCachedFileIsAMiss_data(); }
    void hostileBytesDoNotDecode()
    {
        QFETCH(QByteArray, cached);
        QVERIFY(Thumbnails::decode(cached).isNull());
        QCOMPARE(Thumbnails::decode(TestSupport::twoToneImage({360, 270})).size(), QSize(360, 270));
    }

    // What load hands out is the cache file's bytes, named by them: read again, the same key.
    void picturesAreTheCachedBytes()
    {
        ImageServer server;
        server.serve(QStringLiteral("/p.jpg"), TestSupport::twoToneImage({600, 400}));
        const QList<Post> posts{post(QStringLiteral("1012"), server.url("/p.jpg"))};
        const Thumbnails::Picture fetched = await(Thumbnails::load(posts)).value(QStringLiteral("1012"));
        WriterThread::waitForQueued();
        QCOMPARE(fetched.jpeg, readFile(Paths::cacheFolder() + QStringLiteral("/1012.jpg")));
        QCOMPARE(Thumbnails::decode(fetched.jpeg).size(), QSize(360, 240));
        const Thumbnails::Picture cached =
            await(Thumbnails::load({post(QStringLiteral("1012"), std::nullopt)}))
                .value(QStringLiteral("1012"));
        QCOMPARE(cached, fetched);
        QVERIFY(cached.key != 0);
        QVERIFY(Thumbnails::Picture::of(TestSupport::twoToneImage({100, 50})).key != cached.key);
    }

    void hostileCachedFileIsAMiss()
    {
        QFETCH(QByteArray, cached);
        const QString file = Paths::cacheFolder() + QStringLiteral("/1010.jpg");
        writeFile(file, cached);
        QVERIFY(loadStored({post(QStringLiteral("1010"), std::nullopt)}).isEmpty());

        ImageServer server;
        server.serve(QStringLiteral("/p.jpg"), TestSupport::twoToneImage({300, 200}));
        const auto images = loadStored({post(QStringLiteral("1010"), server.url("/p.jpg"))});
        QCOMPARE(images.value(QStringLiteral("1010")).size(), QSize(300, 200));
        QCOMPARE(server.requestCount(), 1);
        QCOMPARE(QImageReader(file).size(), QSize(300, 200));
    }

    // What the cache writes reads back as a hit, whatever the picture: nothing it stores is
    // mistaken for a stranger's.
    void everyStoredThumbnailIsAHit_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::newRow("noise at the full size, the largest file there is") << noisePng({360, 360});
        QTest::newRow("portrait") << TestSupport::twoToneImage({1080, 1350});
        QTest::newRow("wide") << TestSupport::twoToneImage({1440, 753});
    }

    void everyStoredThumbnailIsAHit()
    {
        QFETCH(QByteArray, source);
        ImageServer server;
        server.serve(QStringLiteral("/p"), source);
        const QList<Post> posts{post(QStringLiteral("1011"), server.url(QStringLiteral("/p")))};
        const QImage fresh = loadStored(posts).value(QStringLiteral("1011"));
        QVERIFY(!fresh.isNull());
        QCOMPARE(loadStored(posts).value(QStringLiteral("1011")), fresh);
        QCOMPARE(server.requestCount(), 1);
    }

    void noURLAndNoFileIsAbsent()
    {
        const auto images = loadStored({post(QStringLiteral("bare"), std::nullopt)});
        QVERIFY(images.isEmpty());
        QCOMPARE(cacheEntries(), QStringList());
    }

    // Covers both ways to fail: a status that reports an error, and a 200 whose body is not a
    // picture.
    void bodyThatIsNoPicture_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("error page") << QByteArray("<html><body>Not Found</body></html>") << 404;
        QTest::newRow("html with 200") << QByteArray("<!doctype html><title>Login</title>") << 200;
        QTest::newRow("empty body") << QByteArray() << 200;
        QTest::newRow("server error") << QByteArray("oops") << 500;
    }

    void bodyThatIsNoPicture()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        ImageServer server;
        server.serve(QStringLiteral("/p"), body, status, "text/html");
        const QList<Post> posts{post(QStringLiteral("page"), server.url(QStringLiteral("/p")))};

        QVERIFY(loadStored(posts).isEmpty());
        QCOMPARE(cacheEntries(), QStringList());
        // Nothing was stored, so the next refresh asks again.
        QVERIFY(loadStored(posts).isEmpty());
        QCOMPARE(server.requestCount(), 2);
    }

    // Pictures are fitted into 360 x 360 with their proportions kept. For 4000x5000 the height
    // becomes 360 and the width 4000 * 360 / 5000 = 288; for 4001x3001 the height is 270.02,
    // rounded to 270.
    void downloadIsShrunkAndStored_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("portrait 4000x5000") << TestSupport::twoToneImage({4000, 5000}) << QSize(288, 360);
        QTest::newRow("landscape 6000x4000") << TestSupport::twoToneImage({6000, 4000}) << QSize(360, 240);
        QTest::newRow("odd landscape 4001x3001")
            << TestSupport::twoToneImage({4001, 3001}) << QSize(360, 270);
        QTest::newRow("small, never enlarged") << TestSupport::twoToneImage({200, 100}) << QSize(200, 100);
        QTest::newRow("exactly 360 square") << TestSupport::twoToneImage({360, 360}) << QSize(360, 360);
        QTest::newRow("png 800x600") << TestSupport::twoToneImage({800, 600}, "png") << QSize(360, 270);
    }

    void downloadIsShrunkAndStored()
    {
        QFETCH(QByteArray, source);
        QFETCH(QSize, expected);
        ImageServer server;
        server.serve(QStringLiteral("/source"), source);

        const auto images = loadStored({post(QStringLiteral("17890"), server.url("/source"))});
        const QString file = Paths::cacheFolder() + QStringLiteral("/17890.jpg");
        QImageReader stored(file);
        QCOMPARE(stored.format(), QByteArray("jpeg"));
        QCOMPARE(stored.size(), expected);
        // The image handed out is the stored one, not the larger decode it came from.
        QCOMPARE(images.value(QStringLiteral("17890")), QImage(file));
        QCOMPARE(cacheEntries(), QStringList{QStringLiteral("17890.jpg")});
        QCOMPARE(modeOf(file), 0600);
    }

    // Orientations 6 and 8 swap the sides: 1000x800 becomes 800x1000, which fits as 288x360. A
    // clockwise turn moves the red top to the right, so red is expected at x = 260 and blue at x =
    // 28, both 28 pixels from an edge.
    void orientationIsApplied_data()
    {
        QTest::addColumn<quint16>("orientation");
        QTest::addColumn<QSize>("expected");
        QTest::addColumn<QPoint>("redAt");
        QTest::addColumn<QPoint>("blueAt");
        // Stored 1000x800 (landscape), red above blue.
        QTest::newRow("6: turn 90° clockwise")
            << quint16(6) << QSize(288, 360) << QPoint(260, 180) << QPoint(28, 180);
        QTest::newRow("8: turn 90° anticlockwise")
            << quint16(8) << QSize(288, 360) << QPoint(28, 180) << QPoint(260, 180);
        QTest::newRow("3: turn 180°") << quint16(3) << QSize(360, 288) << QPoint(180, 260) << QPoint(180, 28);
        QTest::newRow("1: as stored") << quint16(1) << QSize(360, 288) << QPoint(180, 28) << QPoint(180, 260);
    }

    void orientationIsApplied()
    {
        QFETCH(quint16, orientation);
        QFETCH(QSize, expected);
        QFETCH(QPoint, redAt);
        QFETCH(QPoint, blueAt);
        ImageServer server;
        server.serve(QStringLiteral("/turned"),
                     TestSupport::withExifOrientation(TestSupport::twoToneImage({1000, 800}), orientation));

        loadStored({post(QStringLiteral("1003"), server.url("/turned"))});
        const QString file = Paths::cacheFolder() + QStringLiteral("/1003.jpg");
        QImageReader reader(file);
        reader.setAutoTransform(false); // what is on disk must already be upright
        const QImage stored = reader.read();
        QCOMPARE(stored.size(), expected);
        QVERIFY2(qRed(stored.pixel(redAt)) > 200 && qBlue(stored.pixel(redAt)) < 60, "red side");
        QVERIFY2(qBlue(stored.pixel(blueAt)) > 200 && qRed(stored.pixel(blueAt)) < 60, "blue side");
    }

    void downloadsOverlap()
    {
        ImageServer server;
        QList<Post> posts;
        for (int i = 0; i < 4; ++i) {
            const QString path = QStringLiteral("/p%1").arg(i);
            server.serve(path, TestSupport::twoToneImage({40 + i, 30}));
            posts << post(QStringLiteral("p%1").arg(i), server.url(path));
        }
        // No answer until all four are asked: one download at a time would never finish.
        server.holdUntil(4);
        const auto images = loadStored(posts, 15'000);
        QCOMPARE(images.size(), 4);
        QCOMPARE(images.value(QStringLiteral("p3")).size(), QSize(43, 30));
    }

    void unsafeIdIsShownButNeverOnDisk_data()
    {
        // Each decoy is the path that the id plus ".jpg" would give if it were used unchecked:
        // ".." becomes "...jpg" and the empty id ".jpg". Rows without a decoy still check that no
        // file appears.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("decoy"); // where a naive cache would read and write, from the cache home
        QTest::newRow("parent folder") << QStringLiteral("../x") << QStringLiteral("x.jpg");
        QTest::newRow("hidden name") << QStringLiteral(".hidden") << QStringLiteral("Tallywick/.hidden.jpg");
        QTest::newRow("sub-folder") << QStringLiteral("a/b") << QStringLiteral("Tallywick/a/b.jpg");
        QTest::newRow("dot dot") << QStringLiteral("..") << QStringLiteral("Tallywick/...jpg");
        QTest::newRow("dot") << QStringLiteral(".") << QStringLiteral("Tallywick/..jpg");
        QTest::newRow("empty") << QString() << QStringLiteral("Tallywick/.jpg");
        // No decoy is possible here, since a file name cannot contain a NUL.
        QTest::newRow("NUL inside") << QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("c") << QString();
        // Names a user gives pictures: a post with such an id must not replace one.
        QTest::newRow("letters") << QStringLiteral("holiday") << QStringLiteral("Tallywick/holiday.jpg");
        QTest::newRow("camera name") << QStringLiteral("IMG_2024")
                                     << QStringLiteral("Tallywick/IMG_2024.jpg");
        QTest::newRow("digits and a dot") << QStringLiteral("3.4") << QStringLiteral("Tallywick/3.4.jpg");
        QTest::newRow("65 digits") << QString(65, u'7') << QString();
    }

    void unsafeIdIsShownButNeverOnDisk()
    {
        QFETCH(QString, id);
        QFETCH(QString, decoy);
        ImageServer server;
        server.serve(QStringLiteral("/pic"), TestSupport::twoToneImage({400, 300}));
        const QByteArray decoyBytes = TestSupport::twoToneImage({50, 50});
        if (!decoy.isEmpty())
            writeFile(cacheRoot() + u'/' + decoy, decoyBytes);
        const QString isolatedTree = QFileInfo(cacheRoot()).absolutePath();
        const QStringList before = treeListing(isolatedTree);

        const auto images = loadStored({post(id, server.url(QStringLiteral("/pic")))});
        QCOMPARE(images.value(id).size(), QSize(360, 270)); // downloaded, not the decoy
        QCOMPARE(server.requestCount(), 1);
        QCOMPARE(treeListing(isolatedTree), before);
        if (!decoy.isEmpty()) {
            QCOMPARE(readFile(cacheRoot() + u'/' + decoy), decoyBytes);
            QFile::remove(cacheRoot() + u'/' + decoy);
        }
    }

    // The limit is inclusive: 33 554 432 bytes pass, 33 554 433 do not.
    void oversizedBodyIsAbandoned_data()
    {
        QTest::addColumn<qint64>("bodySize");
        QTest::addColumn<bool>("kept");
        QTest::newRow("exactly 32 MiB") << qint64(32) * 1024 * 1024 << true;
        QTest::newRow("one byte more") << qint64(32) * 1024 * 1024 + 1 << false;
    }

    void oversizedBodyIsAbandoned()
    {
        QFETCH(qint64, bodySize);
        QFETCH(bool, kept);
        // A real picture with padding after its end marker: only the size can make it fail.
        QByteArray body = TestSupport::twoToneImage({400, 300});
        body.append(QByteArray(bodySize - body.size(), '\0'));
        ImageServer server;
        server.serve(QStringLiteral("/big"), body);

        const auto images = loadStored({post(QStringLiteral("1004"), server.url("/big"))});
        QCOMPARE(images.contains(QStringLiteral("1004")), kept);
        QCOMPARE(QFileInfo::exists(Paths::cacheFolder() + QStringLiteral("/1004.jpg")), kept);
    }

    // The pixel limit is inclusive as well. 65535 x 65535 is the largest size a JPEG header can
    // state; its 4 294 836 225 pixels would wrap to a negative number in 32 signed bits and slip
    // under the limit. With 200 000 bytes of padding, 100 000 000 pixels come to less than 500 per
    // byte, and without it the same claim is refused.
    void pictureOverHundredMegapixelsIsRefused_data()
    {
        QTest::addColumn<QSize>("claimed");
        QTest::addColumn<int>("padding"); // bytes after the picture's end, so the file is not tiny
        QTest::addColumn<bool>("accepted");
        QTest::newRow("100 000 000 pixels") << QSize(10000, 10000) << 200'000 << true;
        QTest::newRow("100 010 000 pixels") << QSize(10001, 10000) << 200'000 << false;
        QTest::newRow("65535 x 65535") << QSize(65535, 65535) << 200'000 << false;
        // A few bytes declaring a huge picture: a decompression bomb, whatever the cap.
        QTest::newRow("100 000 000 pixels in a small file") << QSize(10000, 10000) << 0 << false;
        QTest::newRow("4000 x 4000 in a small file") << QSize(4000, 4000) << 0 << false;
        QTest::newRow("1000 x 1000 in a small file") << QSize(1000, 1000) << 0 << true;
    }

    // Calls shrink() directly, without a server or the cache, so the outcome depends on the bytes
    // alone.
    void pictureOverHundredMegapixelsIsRefused()
    {
        QFETCH(QSize, claimed);
        QFETCH(int, padding);
        QFETCH(bool, accepted);
        // A small file whose header claims the size: libjpeg would decode it (padding the missing data).
        const QByteArray bomb = TestSupport::withClaimedSize(TestSupport::twoToneImage({64, 64}), claimed) +
                                QByteArray(padding, '\0');
        const std::optional<QByteArray> shrunk = Thumbnails::shrink(bomb);
        QCOMPARE(shrunk.has_value(), accepted);
    }

    // Formats that decode at full size only: a tiny GIF declaring 10000 x 10000 would cost 400 MB.
    void smallFileHugeDeclaredSizeIsRefused()
    {
        QByteArray gif("GIF89a", 6);
        // GIF stores its numbers low byte first: 10000 is 0x2710 and goes in as 0x10, 0x27.
        const auto le16 = [&gif](int value) { gif.append(char(value & 0xff)).append(char(value >> 8)); };
        le16(10000);
        le16(10000);
        // The lengths are given by hand in these calls because the data contains zero bytes, at
        // which a plain C string would end.
        gif.append("\x00\x00\x00", 3);         // no colour table
        gif.append("\x2c\x00\x00\x00\x00", 5); // image at 0,0
        le16(10000);
        le16(10000);
        gif.append("\x00\x02\x02\x44\x01\x00\x3b", 7); // tiny data, trailer
        // The pieces add up to 29 bytes. The check keeps later edits from making the file large
        // enough to be refused or accepted for another reason.
        QVERIFY(gif.size() < 64);
        QCOMPARE(Thumbnails::shrink(gif), std::nullopt);
    }

    // Decoded small or not at all: formats that decode whole (PNG here) only while whole is cheap.
    void pictureDecodedWholeOnlyWhenSmall_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QSize>("expected"); // empty: refused
        QTest::newRow("PNG 6000x6000 in 102 KB") << flatPng({6000, 6000}, 102'000) << QSize();
        QTest::newRow("PNG 2049x2048") << flatPng({2049, 2048}, 16'000) << QSize();
        QTest::newRow("PNG 2048x2048") << flatPng({2048, 2048}, 16'000) << QSize(360, 360);
        QTest::newRow("PNG 360x200, kept as it is") << flatPng({360, 200}, 2'000) << QSize(360, 200);
        // JPEG decodes at an eighth of the size: big ones stay welcome.
        QTest::newRow("JPEG 6000x6000") << TestSupport::twoToneImage({6000, 6000}) << QSize(360, 360);
        // Unless libjpeg must keep all of its coefficients (progressive, or a scan for each component):
        // 300 MB for 10000x10000.
        QTest::newRow("progressive JPEG 1440x1800") << progressiveJpeg({1440, 1800}) << QSize(288, 360);
        QTest::newRow("progressive JPEG 2048x2048") << progressiveJpeg({2048, 2048}) << QSize(360, 360);
        QTest::newRow("progressive JPEG 2049x2048") << progressiveJpeg({2049, 2048}) << QSize();
        QTest::newRow("progressive JPEG declaring 10000x10000 in 200 KB")
            << TestSupport::withClaimedSize(progressiveJpeg({64, 64}), {10000, 10000}) +
                   QByteArray(200'000, '\0')
            << QSize();
        QTest::newRow("a scan for each component, 64x64") << oneComponentAScanJpeg() << QSize(64, 64);
        QTest::newRow("a scan for each component, declaring 10000x10000 in 200 KB")
            << TestSupport::withClaimedSize(oneComponentAScanJpeg(), {10000, 10000}) +
                   QByteArray(200'000, '\0')
            << QSize();
    }

    // A default QSize is invalid, so isValid() tells whether the row expects a result at all.
    void pictureDecodedWholeOnlyWhenSmall()
    {
        QFETCH(QByteArray, body);
        QFETCH(QSize, expected);
        const std::optional<QByteArray> shrunk = Thumbnails::shrink(body);
        QCOMPARE(shrunk.has_value(), expected.isValid());
        // Decoded as JPEG by name, so a PNG that needed no scaling must have been converted too.
        if (shrunk)
            QCOMPARE(QImage::fromData(*shrunk, "JPEG").size(), expected);
    }

    // Raster formats only: an SVG may pull in a local file.
    void svgIsNoPicture()
    {
        // The linked picture really exists and can be read, so a refusal cannot be put down to a
        // missing file.
        const QString local = qEnvironmentVariable("HOME") + QStringLiteral("/private.png");
        QVERIFY(QImage(64, 64, QImage::Format_RGB32).save(local, "PNG"));
        const QByteArray svg =
            "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
            "width='64' height='64'><image xlink:href='" +
            local.toUtf8() + "' width='64' height='64'/></svg>";
        QCOMPARE(Thumbnails::shrink(svg), std::nullopt);
    }

    // The four raster formats a post picture comes in are told by their first bytes; formats
    // that Qt's other readers know are refused, whatever they hold.
    void formatIsToldByItsBytes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QSize>("expected"); // invalid: refused
        QTest::newRow("jpeg") << TestSupport::twoToneImage({40, 30}) << QSize(40, 30);
        QTest::newRow("png") << TestSupport::twoToneImage({40, 30}, "png") << QSize(40, 30);
        if (QImageWriter::supportedImageFormats().contains("webp"))
            QTest::newRow("webp") << TestSupport::twoToneImage({40, 30}, "webp") << QSize(40, 30);
        // One pixel, the smallest well-formed GIF there is.
        QTest::newRow("gif") << QByteArrayLiteral(
                                    "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                                    "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b")
                             << QSize(1, 1);
        for (const char* other : {"bmp", "tiff", "ico", "ppm"}) {
            if (QImageWriter::supportedImageFormats().contains(other))
                QTest::newRow(other) << TestSupport::twoToneImage({40, 30}, other) << QSize();
        }
        QTest::newRow("jpeg's mark too late")
            << QByteArray(" ") + TestSupport::twoToneImage({40, 30}) << QSize();
        QTest::newRow("RIFF of another kind") << QByteArrayLiteral("RIFF\x04\x00\x00\x00WAVEfmt ") << QSize();
    }

    void formatIsToldByItsBytes()
    {
        QFETCH(QByteArray, body);
        QFETCH(QSize, expected);
        const std::optional<QByteArray> shrunk = Thumbnails::shrink(body);
        QCOMPARE(shrunk.has_value(), expected.isValid());
        if (shrunk)
            QCOMPARE(QImage::fromData(*shrunk, "JPEG").size(), expected);
    }

    // The thumbnail is written by Qt's JPEG plugin without QImageWriter: byte for byte what
    // QImageWriter writes at the same quality. A picture of thumbnail size in a lossless format is
    // stored as it decodes, so the two encode the same pixels.
    void storedBytesAreWhatQImageWriterWrites()
    {
        const QByteArray png = TestSupport::twoToneImage({200, 100}, "png", Qt::darkCyan, Qt::yellow);
        const std::optional<QByteArray> shrunk = Thumbnails::shrink(png);
        QVERIFY(shrunk.has_value());
        QByteArray expected;
        QBuffer buffer(&expected);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(85);
        QVERIFY(writer.write(QImage::fromData(png, "PNG")));
        QCOMPARE(*shrunk, expected);
    }

    // A decoder fills a cut-off picture with grey; such a picture is not kept, so it is asked for again.
    void cutOffPictureIsNotKept_data()
    {
        // Each body starts with an intact header, so its size can still be read; what is missing
        // shows only when the rest is decoded.
        QTest::addColumn<QByteArray>("body");
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage(200, 200, QImage::Format_RGB32).save(&buffer, "PNG");
        const QByteArray jpeg = TestSupport::twoToneImage({400, 300});
        QTest::newRow("JPEG cut in half") << jpeg.left(jpeg.size() / 2);
        // The end marker of a JPEG is its last two bytes. The pixel data before it is complete,
        // yet the picture is refused.
        QTest::newRow("JPEG without its end marker") << jpeg.chopped(2);
        // A PNG ends with a chunk of 12 bytes, so cutting 20 also takes 8 bytes from the chunk
        // before it.
        QTest::newRow("PNG cut off") << png.chopped(20);
    }

    void cutOffPictureIsNotKept()
    {
        QFETCH(QByteArray, body);
        QCOMPARE(Thumbnails::shrink(body), std::nullopt);
    }

    void cutOffDownloadIsNotCached()
    {
        FakeGraph graph;
        QVERIFY(graph.listen());
        const QByteArray jpeg = TestSupport::twoToneImage({400, 300});
        graph.setScenario(
            {{QStringLiteral("routes"),
              QJsonArray{QJsonObject{{QStringLiteral("path"), QStringLiteral("/cut.jpg")},
                                     {QStringLiteral("bodyBase64"), QString::fromLatin1(jpeg.toBase64())},
                                     {QStringLiteral("contentType"), QStringLiteral("image/jpeg")},
                                     {QStringLiteral("cutAfter"), jpeg.size() / 3}}}}});
        const QUrl address(graph.instagramURL() + QStringLiteral("/cut.jpg"));
        QVERIFY(loadStored({post(QStringLiteral("cut"), address)}).isEmpty());
        QCOMPARE(cacheEntries(), QStringList());
    }

    // What sits at a thumbnail's name and is no file of ours is neither read nor written through:
    // the picture is downloaded and a file of its own takes the name.
    void strangerAtTheNameIsReplaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to the user's notes") << "notes";
        QTest::newRow("link to a picture elsewhere") << "picture";
        QTest::newRow("FIFO") << "fifo";
    }

    void strangerAtTheNameIsReplaced()
    {
        QFETCH(QString, kind);
        ImageServer server;
        server.serve(QStringLiteral("/pic"), TestSupport::twoToneImage({400, 300}));
        const QString file = Paths::cacheFolder() + QStringLiteral("/1006.jpg");
        const QString notes = qEnvironmentVariable("HOME") + QStringLiteral("/notes.txt");
        const QString picture = qEnvironmentVariable("HOME") + QStringLiteral("/elsewhere.jpg");
        const QByteArray pictureBytes = TestSupport::twoToneImage({50, 50});
        writeFile(notes, "my notes");
        writeFile(picture, pictureBytes);
        if (kind == QLatin1String("notes"))
            QVERIFY(QFile::link(notes, file));
        else if (kind == QLatin1String("picture"))
            QVERIFY(QFile::link(picture, file));
        else
            QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0600) == 0);

        // A blocking open of the FIFO would never return: the suite's time limit is the guard.
        const auto images = loadStored({post(QStringLiteral("1006"), server.url("/pic"))});
        QCOMPARE(images.value(QStringLiteral("1006")).size(), QSize(360, 270));
        QCOMPARE(server.requestCount(), 1);
        QVERIFY(!QFileInfo(file).isSymLink());
        QCOMPARE(QImageReader(file).size(), QSize(360, 270));
        QCOMPARE(modeOf(file), 0600);
        QCOMPARE(readFile(notes), QByteArray("my notes"));
        QCOMPARE(readFile(picture), pictureBytes);
    }

    // A full disk: the picture is still shown, nothing half-written takes its name, and the Store
    // hears of it once.
    void fullDiskStoresNothing_data()
    {
        // With 0 the first byte fails; with 300 a write starts and breaks off, which is the case
        // that could leave half a file.
        QTest::addColumn<int>("room"); // bytes a file may still grow to
        QTest::newRow("nothing left") << 0;
        QTest::newRow("a few hundred bytes left") << 300;
    }

    void fullDiskStoresNothing()
    {
        QFETCH(int, room);
        ImageServer server;
        QList<Post> posts;
        for (int i = 0; i < 3; ++i) {
            server.serve(QStringLiteral("/p%1").arg(i), TestSupport::twoToneImage({400 + i, 300}));
            posts << post(QString::number(2000 + i), server.url(QStringLiteral("/p%1").arg(i)));
        }
        // An unreadable file from before stays as it was rather than become an empty one.
        writeFile(Paths::cacheFolder() + QStringLiteral("/2000.jpg"), "old");
        QCOMPARE(Thumbnails::takeWriteFailures(), std::nullopt);

        QHash<QString, QImage> images;
        {
            const TestSupport::FileSizeLimit full{rlim_t(room)};
            images = loadStored(posts);
        }
        QCOMPARE(images.size(), 3);
        QCOMPARE(cacheEntries(), QStringList{QStringLiteral("2000.jpg")});
        QCOMPARE(readFile(Paths::cacheFolder() + QStringLiteral("/2000.jpg")), QByteArray("old"));
        const std::optional<QString> failures = Thumbnails::takeWriteFailures();
        QVERIFY(failures);
        QVERIFY2(failures->startsWith(QStringLiteral("3 thumbnail")), qPrintable(*failures));
        QCOMPARE(Thumbnails::takeWriteFailures(), std::nullopt);
    }

    // Pruning also narrows the rights of the files it keeps: 0644 becomes 0600.
    void prunedCacheKeepsItsFilesPrivate()
    {
        const QString kept = Paths::cacheFolder() + QStringLiteral("/17.jpg");
        writeFile(kept, "x");
        // Set explicitly, because the mode of a newly written file depends on the umask.
        QVERIFY(::chmod(QFile::encodeName(kept).constData(), 0644) == 0);
        Thumbnails::prune({QStringLiteral("17")});
        QCOMPARE(modeOf(kept), 0600);
    }

    // Unless the Graph API is served from this machine, a picture address that leads back to it
    // is refused before any connection is made, however it is written.
    void pictureFromThisMachineIsRefused_data()
    {
        QTest::addColumn<QString>("address"); // %1: the port
        QTest::newRow("https") << QStringLiteral("https://127.0.0.1:%1/p.jpg");
        QTest::newRow("http") << QStringLiteral("http://127.0.0.1:%1/p.jpg");
        QTest::newRow("by name") << QStringLiteral("https://localhost:%1/p.jpg");
        QTest::newRow("name in capitals") << QStringLiteral("https://LocalHost:%1/p.jpg");
        QTest::newRow("IPv4 in IPv6") << QStringLiteral("https://[::ffff:127.0.0.1]:%1/p.jpg");
        QTest::newRow("one number") << QStringLiteral("https://2130706433:%1/p.jpg");
        QTest::newRow("short form") << QStringLiteral("https://127.1:%1/p.jpg");
        QTest::newRow("any address") << QStringLiteral("https://0.0.0.0:%1/p.jpg");
    }

    void pictureFromThisMachineIsRefused()
    {
        QFETCH(QString, address);
        ScopedEnvironment instagram("TALLYWICK_INSTAGRAM_GRAPH_URL", "https://graph.instagram.com");
        ScopedEnvironment facebook("TALLYWICK_FACEBOOK_GRAPH_URL", "https://graph.facebook.com");
        QTcpServer listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost));
        const QUrl url(address.arg(listener.serverPort()));
        QVERIFY(url.isValid());

        QVERIFY(loadStored({post(QStringLiteral("local"), url)}).isEmpty());
        // A connection the kernel accepted on our behalf would be waiting here.
        QVERIFY(!listener.waitForNewConnection(0));
        QCOMPARE(cacheEntries(), QStringList());
    }

    // With the Graph API on this machine its pictures are too, named any way, behind redirects.
    void localPictureIsFetched_data()
    {
        QTest::addColumn<QString>("address"); // %1: the port
        QTest::addColumn<QByteArray>("host"); // the Host header the server sees
        QTest::newRow("by address") << QStringLiteral("http://127.0.0.1:%1/p.jpg")
                                    << QByteArray("127.0.0.1:%1");
        QTest::newRow("by name") << QStringLiteral("http://localhost:%1/p.jpg") << QByteArray("localhost:%1");
        QTest::newRow("redirected") << QStringLiteral("http://127.0.0.1:%1/moved")
                                    << QByteArray("127.0.0.1:%1");
        QTest::newRow("redirected by name")
            << QStringLiteral("http://localhost:%1/moved-by-name") << QByteArray("localhost:%1");
    }

    void localPictureIsFetched()
    {
        QFETCH(QString, address);
        QFETCH(QByteArray, host);
        ImageServer server;
        server.serve(QStringLiteral("/p.jpg"), TestSupport::twoToneImage({300, 200}));
        server.redirect(QStringLiteral("/moved"), "/p.jpg");
        server.redirect(QStringLiteral("/moved-by-name"),
                        QStringLiteral("http://localhost:%1/p.jpg").arg(server.port()).toLatin1(), 301);

        const auto images = loadStored({post(QStringLiteral("near"), QUrl(address.arg(server.port())))});
        QCOMPARE(images.value(QStringLiteral("near")).size(), QSize(300, 200));
        QCOMPARE(server.lastHost(), QByteArray(host).replace("%1", QByteArray::number(server.port())));
    }

    void redirectsOutOfReachAreNotFollowed_data()
    {
        // Being allowed to fetch from this machine does not open other private networks, plain
        // http to public hosts, or files. The last row redirects to itself.
        QTest::addColumn<QByteArray>("location");
        QTest::newRow("private network") << QByteArray("http://192.168.1.1/p.jpg");
        QTest::newRow("cloud metadata") << QByteArray("http://169.254.169.254/latest/meta-data/");
        QTest::newRow("IPv6 unique local") << QByteArray("https://[fd00::1]/p.jpg");
        QTest::newRow("public over http") << QByteArray("http://8.8.8.8/p.jpg");
        QTest::newRow("a local file") << QByteArray("file:///etc/passwd");
        QTest::newRow("round and round") << QByteArray("/r");
    }

    void redirectsOutOfReachAreNotFollowed()
    {
        QFETCH(QByteArray, location);
        ImageServer server;
        server.redirect(QStringLiteral("/r"), location);
        QVERIFY(loadStored({post(QStringLiteral("r"), server.url(QStringLiteral("/r")))}).isEmpty());
        QVERIFY(server.requestCount(QStringLiteral("/r")) <= 6);
        QCOMPARE(cacheEntries(), QStringList());
    }

    // Endless picture bodies on many hosts at once: together they may hold only so much, so the
    // servers get to send only a fraction of what 40 bodies of 32 MiB each would take.
    void endlessBodiesShareOneBound()
    {
        std::vector<std::unique_ptr<FakeGraph>> servers;
        QList<Post> posts;
        for (int s = 0; s < 8; ++s) {
            auto graph = std::make_unique<FakeGraph>();
            QVERIFY(graph->listen());
            QJsonArray routes;
            for (int i = 0; i < 5; ++i) {
                const QString path = QStringLiteral("/endless%1.jpg").arg(i);
                routes.append(QJsonObject{{QStringLiteral("path"), path},
                                          {QStringLiteral("contentType"), QStringLiteral("image/jpeg")},
                                          {QStringLiteral("endless"), true}});
                posts << post(QStringLiteral("e%1-%2").arg(s).arg(i), QUrl(graph->instagramURL() + path));
            }
            graph->setScenario({{QStringLiteral("routes"), routes}});
            servers.push_back(std::move(graph));
        }

        QVERIFY(loadStored(posts, 120'000).isEmpty());
        qint64 sent = 0;
        for (const auto& graph : servers) {
            QCOMPARE(graph->requestCount(QStringLiteral("instagram")), qsizetype(5));
            sent += graph->endlessBytesSent();
        }
        QVERIFY2(sent < qint64(512) * 1024 * 1024, qPrintable(QString::number(sent)));
    }

    // Each row gives what lies in the folder, the ids to keep and what must be left. The last list
    // has to be in the order of cacheEntries().
    void prune_data()
    {
        QTest::addColumn<QStringList>("entries"); // a trailing "/" makes a folder with a file inside
        QTest::addColumn<QStringList>("keeping");
        QTest::addColumn<QStringList>("remaining");
        // Only thumbnails go: "<digits>.jpg" files, exact case. Whatever else is there was put there
        // by someone, the user's own pictures included.
        const QStringList notOurs{
            QStringLiteral(".hidden"),      QStringLiteral(".hidden.jpg"), QStringLiteral("1.png"),
            QStringLiteral("2.JPG"),        QStringLiteral("3.4.jpg"),     QStringLiteral("5.jpg"),
            QStringLiteral("IMG_2024.jpg"), QStringLiteral("folder"),      QStringLiteral("folder.jpg"),
            QStringLiteral("holiday.jpg"),  QStringLiteral("noextension"), QStringLiteral("snapshot.json"),
            QStringLiteral("x.JPG")};
        // The two real thumbnails, 1.jpg and 2.jpg, set among files that prune() must leave alone.
        QStringList mixed{QStringLiteral("1.jpg"), QStringLiteral("2.jpg")};
        for (const QString& name : notOurs) {
            // 5.jpg is made a folder on purpose: its name fits a thumbnail, but it is not a file,
            // so it stays.
            const bool folder = name == QLatin1String("folder") || name == QLatin1String("folder.jpg") ||
                                name == QLatin1String("5.jpg");
            mixed << (folder ? name + u'/' : name);
        }
        // An added name lands at the end of the list and has to be moved to where cacheEntries()
        // will put it.
        const auto sorted = [](QStringList names) {
            names.sort();
            return names;
        };
        QTest::newRow("nothing kept") << mixed << QStringList() << notOurs;
        // Id 1 keeps 1.jpg while 2.jpg goes. The file 3.4.jpg stays because its name is no
        // thumbnail's, not because its id is listed.
        QTest::newRow("current ids") << mixed << QStringList{QStringLiteral("1"), QStringLiteral("3.4")}
                                     << sorted(notOurs + QStringList{QStringLiteral("1.jpg")});
        QTest::newRow("unsafe ids change nothing")
            << mixed << QStringList{QStringLiteral(".hidden"), QString(), QStringLiteral("..")} << notOurs;
        // Id 2 keeps 2.jpg. The files holiday.jpg and x.JPG stay with or without their ids in the
        // list, as the first row shows.
        QTest::newRow("ids of the user's names")
            << mixed << QStringList{QStringLiteral("holiday"), QStringLiteral("x"), QStringLiteral("2")}
            << sorted(notOurs + QStringList{QStringLiteral("2.jpg")});
        // A write killed between its last byte and its rename leaves "<name>.tmp-<random>".
        const QStringList othersTemporaries{QStringLiteral("7.jpg.tmp-"), QStringLiteral("7.jpg.tmp-ABC"),
                                            QStringLiteral("holiday.jpg.tmp-x1"),
                                            QStringLiteral("notes.txt.tmp-abc")};
        // Both leftovers go, that of 7.jpg as well, although id 7 is kept: the id covers the
        // finished file, not its temporary one.
        QTest::newRow("what killed writes left")
            << othersTemporaries + QStringList{QStringLiteral("7.jpg.tmp-317x4ejp5vqqx"),
                                               QStringLiteral("snapshot.json.tmp-1b2kq9d0c7x3")}
            << QStringList{QStringLiteral("7")} << sorted(othersTemporaries);
    }

    // Builds the folder from the row's entries, prunes it once and compares the names that are
    // left.
    void prune()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, keeping);
        QFETCH(QStringList, remaining);
        for (const QString& entry : std::as_const(entries)) {
            // writeFile() creates the folder on the way to the file inside it, so the folder is
            // not empty when prune() meets it.
            if (entry.endsWith(u'/'))
                writeFile(Paths::cacheFolder() + u'/' + entry + QStringLiteral("inside.jpg"), "x");
            else
                writeFile(Paths::cacheFolder() + u'/' + entry, "x");
        }
        Thumbnails::prune(QSet<QString>(keeping.cbegin(), keeping.cend()));
        QCOMPARE(cacheEntries(), remaining);
    }

    // Links in the cache folder stay, and what they point to stays with them.
    void pruneLeavesLinksAndTheirTargets()
    {
        const QString outside = qEnvironmentVariable("HOME") + QStringLiteral("/precious");
        writeFile(outside + QStringLiteral("/keep.jpg"), "x");
        QVERIFY(QFile::link(outside, Paths::cacheFolder() + QStringLiteral("/linked-folder")));
        QVERIFY(QFile::link(outside + QStringLiteral("/keep.jpg"),
                            Paths::cacheFolder() + QStringLiteral("/linked.jpg")));

        Thumbnails::prune({});
        // The extra parentheses keep the macro from splitting the list at its comma.
        QCOMPARE(cacheEntries(),
                 (QStringList{QStringLiteral("linked-folder"), QStringLiteral("linked.jpg")}));
        QCOMPARE(readFile(outside + QStringLiteral("/keep.jpg")), QByteArray("x"));
    }

    // A cache folder that is a link to somewhere else: nothing there is touched.
    void pruneNeverFollowsALinkedCacheFolder()
    {
        const QString root = qEnvironmentVariable("HOME") + QStringLiteral("/linked-cache");
        const QString elsewhere = qEnvironmentVariable("HOME") + QStringLiteral("/documents");
        // Files at the top and two folders down, so both a shallow and a recursive removal through
        // the link would show.
        const QStringList files{QStringLiteral("/notes.txt"), QStringLiteral("/holiday.jpg"),
                                QStringLiteral("/subdir/deeper/file.txt")};
        for (const QString& file : files)
            writeFile(elsewhere + file, "mine");
        QVERIFY(QDir().mkpath(root));
        QVERIFY(QFile::link(elsewhere, root + QStringLiteral("/Tallywick")));

        QProcess child;
        // Marks the child as a probe, so that the same program runs runProbe() instead of the test
        // suite.
        QProcessEnvironment environment = TestSupport::probeEnvironment(kProbeVariable);
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), root);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(20'000));
        QCOMPARE(child.exitCode(), 0);
        // The linked folder has to count as resolved. With "unresolved", prune() would have had no
        // folder, and the check of the files below would say little.
        QCOMPARE(child.readAllStandardOutput(), QByteArray("resolved\n"));
        for (const QString& file : files)
            QCOMPARE(readFile(elsewhere + file), QByteArray("mine"));
    }

    void pruneWithoutResolvableFolderRemovesNothing()
    {
        // A relative HOME and cache home leave no absolute folder; the child runs in a folder where
        // the relative one would point, so a prune that followed it would show.
        const QString workDir = qEnvironmentVariable("HOME") + QStringLiteral("/relative-run");
        // Where HOME=home leads by the default .cache folder; the second path is where
        // XDG_CACHE_HOME=cache leads. Both are taken relative to the child's working directory.
        const QString stale = workDir + QStringLiteral("/home/.cache/Tallywick/stale.jpg");
        const QString staleToo = workDir + QStringLiteral("/cache/Tallywick/stale.jpg");
        writeFile(stale, "x");
        writeFile(staleToo, "x");

        QProcess child;
        QProcessEnvironment environment = TestSupport::probeEnvironment(kProbeVariable);
        environment.insert(QStringLiteral("HOME"), QStringLiteral("home"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), QStringLiteral("cache"));
        child.setProcessEnvironment(environment);
        // Without this the relative paths would point below the suite's own working directory,
        // where no stale files lie, and a wrong removal would go unseen.
        child.setWorkingDirectory(workDir);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(20'000));
        QCOMPARE(child.exitCode(), 0);
        // No absolute folder can be formed, so the path is empty. prune() must then do nothing
        // rather than fall back on a relative path.
        QCOMPARE(child.readAllStandardOutput(), QByteArray("unresolved\n"));
        QVERIFY(QFileInfo::exists(stale));
        QVERIFY(QFileInfo::exists(staleToo));
    }

    // A folder an older version made readable by all is the user's alone from the next start on.
    void olderCacheFolderIsTightened()
    {
        const QString root = qEnvironmentVariable("HOME") + QStringLiteral("/older-cache");
        QVERIFY(QDir().mkpath(root + QStringLiteral("/Tallywick")));
        // Set by chmod() because mkpath() applies the umask, which could have made the folder
        // private already.
        QVERIFY(::chmod(QFile::encodeName(root + QStringLiteral("/Tallywick")).constData(), 0755) == 0);

        QProcess child;
        QProcessEnvironment environment = TestSupport::probeEnvironment(kProbeVariable);
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), root);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(20'000));
        QCOMPARE(child.readAllStandardOutput(), QByteArray("resolved\n"));
        // The child did no more than prune and ask for the folder, so that is enough to tighten
        // the mode from 0755 to 0700.
        QCOMPARE(modeOf(root + QStringLiteral("/Tallywick")), 0700);
    }
};

// One program with two parts: started plainly it runs the suite, and with the probe variable set
// it runs runProbe(). The tests above start it again in that second way.
int main(int argc, char** argv)
{
    return TestSupport::runSuiteOrProbe<TestThumbnails>(argc, argv, kProbeVariable, runProbe);
}

#include "tst_thumbnails.moc"
