#include "thumbnails/Thumbnails.h"

#include "model/APIError.h"
#include "model/Http.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int kMaxSide = 360;
constexpr int kJpegQuality = 85;
constexpr qint64 kMaxDownloadBytes = 32 * 1024 * 1024;
// Larger pictures are refused before decoding: a post picture is never that big, a hostile one may be.
constexpr qint64 kMaxPixels = 100'000'000;
// Room for 100 megapixels at 4 bytes each, for formats that cannot decode at a reduced size.
constexpr int kAllocationLimitMiB = 400;

// Lives next to the thumbnails; the store rewrites it after every prune.
const QString kSnapshotFileName = QStringLiteral("snapshot.json");

// Only a plain name may become a file name: anything else could reach outside the cache folder or
// collide with entries that are not thumbnails.
bool isPlainName(const QString& id)
{
    return !id.isEmpty() && !id.startsWith(u'.') && !id.contains(u'/') && !id.contains(QChar(u'\0'));
}

// Empty when the post has no place on disk.
QString cacheFile(const QString& folder, const QString& id)
{
    if (folder.isEmpty() || !isPlainName(id))
        return {};
    return folder + u'/' + id + QStringLiteral(".jpg");
}

// The longer side at most kMaxSide, never enlarged, proportions kept. Symmetric in width and height,
// so it gives the same answer before and after a 90° turn.
QSize fitted(QSize size)
{
    const int longer = std::max(size.width(), size.height());
    if (longer <= kMaxSide)
        return size;
    const auto shorterSide = [longer](int side) {
        return std::max(1, int((qint64(side) * kMaxSide + longer / 2) / longer));
    };
    return size.width() >= size.height() ? QSize(kMaxSide, shorterSide(size.height()))
                                         : QSize(shorterSide(size.width()), kMaxSide);
}

QImage readCached(const QString& file)
{
    QImageReader reader(file);
    return reader.read();
}

// Shrinks a downloaded body, stores it when the post has a file, and hands out the stored bytes'
// image so that a fresh thumbnail and a cached one look the same.
std::optional<QImage> keep(const QByteArray& body, const QString& file)
{
    const std::optional<QByteArray> jpeg = Thumbnails::shrink(body);
    if (!jpeg)
        return std::nullopt;
    if (!file.isEmpty()) {
        // Atomic, so a concurrent reader never sees half a file.
        QSaveFile out(file);
        if (out.open(QIODevice::WriteOnly) && out.write(*jpeg) == jpeg->size())
            out.commit();
    }
    QImage image = QImage::fromData(*jpeg, "JPEG");
    if (image.isNull())
        return std::nullopt;
    return image;
}

QCoro::Task<std::optional<QImage>> loadOne(QString file, std::optional<QUrl> url)
{
    if (!file.isEmpty()) {
        QImage cached = co_await QtConcurrent::run(readCached, file);
        if (!cached.isNull())
            co_return cached;
    }
    if (!url)
        co_return std::nullopt;

    QByteArray body;
    try {
        // The status is not looked at: an error page simply fails to decode.
        body = (co_await Http::get(*url, kMaxDownloadBytes)).body;
    } catch (const TransportError&) {
        co_return std::nullopt;
    }
    co_return co_await QtConcurrent::run(keep, std::move(body), file);
}

} // namespace

namespace Thumbnails {

QString dir()
{
    // Thread-safe initialisation: the first caller works it out and creates it, everyone else waits.
    static const QString folder = [] {
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (cache.isEmpty() || !QDir::isAbsolutePath(cache))
            return QString();
        const QString path = QDir::cleanPath(cache + QStringLiteral("/Tallywick"));
        QDir().mkpath(path);
        return path;
    }();
    return folder;
}

QCoro::Task<QHash<QString, QImage>> load(QList<Post> posts)
{
    QHash<QString, QImage> images;
    if (posts.isEmpty())
        co_return images;

    const QString folder = dir();
    // Every download starts before the first one is awaited.
    std::vector<std::pair<QString, QCoro::Task<std::optional<QImage>>>> pending;
    pending.reserve(size_t(posts.size()));
    for (const Post& post : std::as_const(posts))
        pending.emplace_back(post.id, loadOne(cacheFile(folder, post.id), post.thumbURL));

    for (auto& [id, task] : pending) {
        if (std::optional<QImage> image = co_await std::move(task))
            images.insert(id, *image);
    }
    co_return images;
}

void prune(const QSet<QString>& keeping)
{
    const QString folder = dir();
    // Without a resolved absolute folder there is nothing that is safe to delete.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return;

    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (name == kSnapshotFileName)
            continue;
        const qsizetype dot = name.lastIndexOf(u'.');
        const QString id = dot > 0 ? name.left(dot) : name;
        if (isPlainName(id) && keeping.contains(id))
            continue;
        // A link goes, never what it points to.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

std::optional<QByteArray> shrink(const QByteArray& bytes)
{
    QBuffer source;
    source.setData(bytes);
    if (!source.open(QIODevice::ReadOnly))
        return std::nullopt;

    QImageReader reader(&source);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kAllocationLimitMiB);

    // size() is the stored size, before the orientation is applied, and so is the scaled size;
    // fitted() does not care which way round the picture lies.
    const QSize stored = reader.size();
    if (stored.isValid()) {
        if (qint64(stored.width()) * stored.height() > kMaxPixels)
            return std::nullopt;
        const QSize target = fitted(stored);
        if (target != stored)
            reader.setScaledSize(target); // JPEG: libjpeg decodes at a fraction of the size
    }

    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    if (qint64(image.width()) * image.height() > kMaxPixels)
        return std::nullopt;
    const QSize target = fitted(image.size());
    if (image.size() != target)
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    QByteArray jpeg;
    QBuffer out(&jpeg);
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, "jpeg");
    writer.setQuality(kJpegQuality);
    if (!writer.write(image))
        return std::nullopt;
    return jpeg;
}

} // namespace Thumbnails
