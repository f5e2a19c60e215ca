// The Post JSON form and snapshot.json: any media item read into a post, written out the way the
// snapshot writes it, read back, must come back the same. The input itself is also read as a
// snapshot file someone else left, which may fail but never crash.
#include "FuzzEnvironment.h"
#include "graph/GraphRequests.h"
#include "store/Snapshot.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzEnvironment(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    readSnapshotHeadline(bytes);
    readSnapshot(bytes);
    const QJsonDocument input = QJsonDocument::fromJson(bytes);
    QList<QJsonObject> items;
    if (input.isObject())
        items.append(input.object());
    for (const QJsonValue value : input.array())
        items.append(value.toObject());

    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'750'000'000, Qt::UTC);
    QList<Post> posts;
    QJsonArray written;
    for (const QJsonObject& item : items) {
        if (std::optional<Post> post = InstagramAPI::postFrom(item, now)) {
            posts.append(*post);
            const QJsonObject form = post->toJson();
            written.append(form);
            // The JSON form alone, through text and back.
            const QByteArray text = QJsonDocument(form).toJson(QJsonDocument::Compact);
            FUZZ_CHECK(QJsonDocument::fromJson(text).object() == form);
        }
    }
    if (posts.isEmpty())
        return 0;

    const QString username = items.first().value(QLatin1String("username")).toString();
    FUZZ_CHECK(saveSnapshot(username, posts, std::optional<qint64>(posts.size())));
    QFile file(snapshotPath());
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    const QJsonObject snapshot = QJsonDocument::fromJson(saved).object();
    FUZZ_CHECK(snapshot.value(QLatin1String("posts")).toArray() == written);
    FUZZ_CHECK(snapshot.value(QLatin1String("username")).toString() == username);
    FUZZ_CHECK(snapshot.value(QLatin1String("followers")).toInteger() == posts.size());

    // What the app shows at start.
    const std::optional<SnapshotContent> content = readSnapshot(saved);
    FUZZ_CHECK(content && content->username == username && content->posts.size() == posts.size());

    // What a status bar reads back: the newest post that is not a trial reel.
    const std::optional<SnapshotHeadline> headline = readSnapshotHeadline(saved);
    FUZZ_CHECK(headline && headline->username == username);
    const auto posted =
        std::find_if(posts.cbegin(), posts.cend(), [](const Post& post) { return !post.isTrial; });
    FUZZ_CHECK(headline->headline ==
               (posted == posts.cend() ? std::nullopt : std::optional(posted->headlineCount())));
    return 0;
}
