#include "thumbnails/Thumbnails.h"

#include "base/Paths.h"
#include "base/PrivateFile.h"
#include "base/WriterThread.h"
#include "graph/APIError.h"
#include "graph/Http.h"
#include "graph/InstagramAPI.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageIOPlugin>
#include <QImageReader>
#include <QImageWriter>
#include <QMutex>
#include <QPluginLoader>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kMaxSide = 360;
constexpr int kJpegQuality = 85;
constexpr qint64 kMaxDownloadBytes = 32 * 1024 * 1024;
// All picture bodies being received or decoded at once, on however many hosts: what one refresh of
// endless or huge answers can hold.
constexpr qint64 kMaxBytesInFlight = 64 * 1024 * 1024;
// Larger pictures are refused before decoding: a post picture is never that big, a hostile one may be.
constexpr qint64 kMaxPixels = 100'000'000;
// A decoder that cannot shrink while it decodes (PNG, GIF, WebP) builds the whole picture first,
// and libjpeg keeps every coefficient of a progressive JPEG (2 bytes a sample, outside Qt's
// allocation limit): that costs time and memory by the declared size, so only small ones are worth it.
constexpr qint64 kMaxFullDecodePixels = 2048 * 2048;
// Room for that at 8 bytes each (16-bit PNG), or for a JPEG decoded at an eighth of its size.
constexpr int kAllocationLimitMiB = 48;
// Compressed pictures hold far fewer pixels per byte than this; a header that declares more is a
// decompression bomb, however small the file.
constexpr qint64 kMaxPixelsPerByte = 1024;
constexpr qint64 kPixelsAlwaysAllowed = 1'000'000;

// Raster formats only: an SVG or another document format could pull in local files. Told by
// the leading bytes that each of Qt's readers checks for itself: asking QImageReader would load
// every image plugin there is (TIFF, MNG and their libraries, about 1 MB resident) to ask each.
QByteArray pictureFormat(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xD8"))
        return QByteArrayLiteral("jpeg");
    if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return QByteArrayLiteral("png");
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.sliced(8, 4) == "WEBP")
        return QByteArrayLiteral("webp");
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return QByteArrayLiteral("gif");
    return {};
}

// Qt's JPEG plugin, found where Qt's own loader looks. QImageWriter would load every image plugin
// (TIFF, MNG and their libraries) to ask each whether it writes JPEG before it comes to this one.
QImageIOPlugin* jpegPlugin()
{
    static QImageIOPlugin* const plugin = []() -> QImageIOPlugin* {
        for (const QString& folder : QCoreApplication::libraryPaths()) {
            QPluginLoader loader(folder + QStringLiteral("/imageformats/libqjpeg.so"));
            if (auto* found = qobject_cast<QImageIOPlugin*>(loader.instance()))
                return found;
        }
        return nullptr;
    }();
    return plugin;
}

// The bytes QImageWriter writes (the same handler, given the same options), or nothing.
std::optional<QByteArray> encoded(const QImage& image)
{
    QByteArray jpeg;
    QBuffer out(&jpeg);
    out.open(QIODevice::WriteOnly);
    if (QImageIOPlugin* plugin = jpegPlugin();
        plugin && (plugin->capabilities(&out, "jpeg") & QImageIOPlugin::CanWrite)) {
        const std::unique_ptr<QImageIOHandler> handler(plugin->create(&out, "jpeg"));
        handler->setDevice(&out);
        handler->setFormat("jpeg");
        handler->setOption(QImageIOHandler::Quality, kJpegQuality);
        handler->setOption(QImageIOHandler::OptimizedWrite, false);
        handler->setOption(QImageIOHandler::ProgressiveScanWrite, false);
        handler->setOption(QImageIOHandler::ImageTransformation, int(QImageIOHandler::TransformationNone));
        if (!handler->write(image))
            return std::nullopt;
        return jpeg;
    }
    QImageWriter writer(&out, "jpeg");
    writer.setQuality(kJpegQuality);
    if (!writer.write(image))
        return std::nullopt;
    return jpeg;
}

// What this cache writes: a JPEG of at most kMaxSide a side, under 100 KB even for pure noise.
// Anything larger in its place, in bytes or in pixels, was not written here.
constexpr qint64 kMaxCachedBytes = 256 * 1024;
// A thumbnail decodes into half a MiB; the reader refuses to allocate more should a header lie.
constexpr int kCachedAllocationLimitMiB = 1;
const QString kSuffix = QStringLiteral(".jpg");

// Only ids of this form get a file: Instagram's ids are decimal digits. Anything else could reach
// outside the cache folder, and pruning could not tell its files from the user's own.
bool isFileId(QStringView id)
{
    constexpr qsizetype kMaxIdLength = 64;
    return !id.isEmpty() && id.size() <= kMaxIdLength &&
           std::all_of(id.begin(), id.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The post id of a file name this cache writes, exact case; none for any other name.
std::optional<QString> fileId(const QString& name)
{
    if (!name.endsWith(kSuffix, Qt::CaseSensitive) || !isFileId(QStringView(name).chopped(kSuffix.size())))
        return std::nullopt;
    return name.chopped(kSuffix.size());
}

// Empty when the post has no place on disk.
QString cacheFile(const QString& folder, const QString& id)
{
    if (folder.isEmpty() || !isFileId(id))
        return {};
    return folder + u'/' + id + kSuffix;
}

// Stores that failed since the Store last asked: one log line for a refresh, however many failed.
struct WriteFailures {
    QMutex mutex;
    int count = 0;
    QString first;
};

WriteFailures& writeFailures()
{
    static WriteFailures failures;
    return failures;
}

void store(const QString& file, const QByteArray& jpeg)
{
    QString problem;
    if (PrivateFile::write(file, jpeg, &problem))
        return;
    WriteFailures& failures = writeFailures();
    const QMutexLocker lock(&failures.mutex);
    if (failures.count++ == 0)
        failures.first = problem;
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

bool endsWithin(const QByteArray& bytes, const QByteArray& end, const QByteArray& lastStart)
{
    return bytes.lastIndexOf(end) > bytes.lastIndexOf(lastStart);
}

// Decoders fill a cut-off picture with grey and call it a success; such a picture must not be
// kept. Each format says where its data ends.
bool isComplete(const QByteArray& bytes, const QByteArray& format)
{
    if (format == "jpeg") // end of image after the last start of scan
        return endsWithin(bytes, QByteArrayLiteral("\xFF\xD9"), QByteArrayLiteral("\xFF\xDA"));
    if (format == "png") // the end chunk after the last data chunk
        return endsWithin(bytes, QByteArrayLiteral("IEND"), QByteArrayLiteral("IDAT"));
    if (format == "gif") { // the trailer byte, perhaps with padding after it
        qsizetype end = bytes.size();
        while (end > 0 && bytes.at(end - 1) == '\0')
            --end;
        return end > 0 && bytes.at(end - 1) == ';';
    }
    if (format == "webp" && bytes.size() >= 12) { // the RIFF header's length
        const auto* header = reinterpret_cast<const uchar*>(bytes.constData());
        const quint32 length = header[4] | (header[5] << 8) | (header[6] << 16) | (quint32(header[7]) << 24);
        return qint64(length) + 8 <= bytes.size();
    }
    return false;
}

// The bytes of a cached thumbnail, once they have decoded: what is kept must show when it is drawn.
std::optional<QByteArray> readCached(const QString& file)
{
    // Only a file of ours: a link, a FIFO or a device in its place is a miss, and gets replaced.
    std::optional<QByteArray> bytes = PrivateFile::read(file, kMaxCachedBytes, PrivateFile::Links::refuse);
    if (!bytes || Thumbnails::decode(*bytes).isNull())
        return std::nullopt;
    return bytes;
}

// Whether libjpeg holds the coefficients of the whole picture while it decodes, however small the
// output: a progressive JPEG, or one whose first scan leaves out a component. Anything it cannot
// tell counts as the costly kind.
bool jpegKeepsWholePicture(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype size = bytes.size();
    int components = 0;
    bool progressive = false;
    qsizetype at = 2; // after the start of image
    while (at + 4 <= size) {
        if (data[at] != 0xFF)
            return true;
        const uchar marker = data[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        const qsizetype length = data[at + 2] << 8 | data[at + 3];
        if (length < 2 || length > size - at - 2)
            return true;
        const uchar* segment = data + at + 4;
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) { // precision, height, width, component count
            if (components != 0 || length < 8)
                return true;
            components = segment[5];
            progressive = (marker & 0x03) == 0x02;
        } else if (marker == 0xDA) { // start of scan: its component count first
            return components == 0 || length < 3 || progressive || segment[0] < components;
        }
        at += 2 + length;
    }
    return true;
}

// Shrinks a downloaded body into the bytes the cache will hold, so that a fresh thumbnail and a
// cached one are the same. The file is written later, on the writer thread: the picture shows
// without waiting for the disk.
std::optional<QByteArray> keep(const QByteArray& body, const QString& file)
{
    std::optional<QByteArray> jpeg = Thumbnails::shrink(body);
    if (!jpeg)
        return std::nullopt;
    if (!file.isEmpty())
        WriterThread::run([file, bytes = *jpeg] { store(file, bytes); });
    return jpeg;
}

Http::ByteBudget& bytesInFlight()
{
    static Http::ByteBudget budget(kMaxBytesInFlight);
    return budget;
}

QCoro::Task<std::optional<Thumbnails::Picture>> loadOne(QString file, std::optional<QUrl> url,
                                                        Http::Reach reach)
{
    if (!file.isEmpty()) {
        std::optional<QByteArray> cached = co_await QtConcurrent::run(readCached, file);
        if (cached)
            co_return Thumbnails::Picture::of(std::move(*cached));
    }
    if (!url)
        co_return std::nullopt;

    Http::Response response;
    try {
        // The status is not looked at: an error page simply fails to decode.
        response = co_await Http::get(*url, Http::Limits{kMaxDownloadBytes, &bytesInFlight(), reach});
    } catch (const TransportError&) {
        co_return std::nullopt;
    }
    // The body stays in flight, held by the response, until it is shrunk.
    std::optional<QByteArray> jpeg = co_await QtConcurrent::run(keep, std::move(response.body), file);
    if (!jpeg)
        co_return std::nullopt;
    co_return Thumbnails::Picture::of(std::move(*jpeg));
}

// A coroutine of its own, so that `ready` hears of the picture when it lands rather than in turn.
QCoro::Task<std::optional<Thumbnails::Picture>> told(QCoro::Task<std::optional<Thumbnails::Picture>> one,
                                                     QString id, Thumbnails::Ready ready)
{
    std::optional<Thumbnails::Picture> landed = co_await std::move(one);
    if (landed)
        ready(id, *landed);
    co_return landed;
}

} // namespace

namespace Thumbnails {

QCoro::Task<QHash<QString, Picture>> load(QList<Post> posts, Ready ready)
{
    QHash<QString, Picture> pictures;
    if (posts.isEmpty())
        co_return pictures;

    const QString folder = Paths::cacheFolder();
    // Picture addresses come from the network: only public https hosts, unless the Graph API
    // itself is served from this machine, where its fake pictures are too.
    const Http::Reach reach =
        InstagramAPI::graphIsLocal() ? Http::Reach::PublicOrLoopback : Http::Reach::Public;
    // Every download starts before the first one is awaited; each tells of its picture as it lands,
    // whatever the order.
    std::vector<std::pair<QString, QCoro::Task<std::optional<Picture>>>> pending;
    pending.reserve(size_t(posts.size()));
    for (const Post& post : std::as_const(posts)) {
        QCoro::Task<std::optional<Picture>> one = loadOne(cacheFile(folder, post.id), post.thumbURL, reach);
        pending.emplace_back(post.id, ready ? told(std::move(one), post.id, ready) : std::move(one));
    }

    for (auto& [id, task] : pending) {
        if (std::optional<Picture> landed = co_await std::move(task))
            pictures.insert(id, std::move(*landed));
    }
    co_return pictures;
}

Picture Picture::of(QByteArray jpeg)
{
    const qint64 key =
        qint64(qHashMulti(0, jpeg.size(), qHashBits(jpeg.constData(), size_t(jpeg.size()), 0)));
    return {std::move(jpeg), key == 0 ? 1 : key};
}

QImage decode(const QByteArray& jpeg)
{
    if (jpeg.size() > kMaxCachedBytes || !isComplete(jpeg, "jpeg"))
        return {};
    QBuffer buffer;
    buffer.setData(jpeg);
    QImageReader reader(&buffer, "jpeg");
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(kCachedAllocationLimitMiB);
    // Judged by the header before anything is decoded: a picture larger than a thumbnail was not
    // made here, and decoding it would cost its full size.
    const QSize size = reader.size();
    if (!size.isValid() || fitted(size) != size)
        return {};
    return reader.read();
}

void prune(const QSet<QString>& keeping)
{
    const QString folder = Paths::cacheFolder();
    // Without a resolved absolute folder there is nothing that is safe to delete.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return;

    // A cache folder that is a link may lead anywhere: nothing there is ours to delete.
    if (QFileInfo(folder).isSymLink())
        return;

    // Only what this cache writes goes: "<id>.jpg" files, and what a write killed half-way left of
    // them or of the snapshot beside them. Anything else was put there by someone.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink() || !entry.isFile())
            continue;
        if (const std::optional<QString> target = PrivateFile::temporaryTarget(entry.fileName())) {
            if (fileId(*target) || *target == QLatin1String("snapshot.json"))
                QFile::remove(entry.filePath());
            continue;
        }
        const std::optional<QString> id = fileId(entry.fileName());
        if (!id)
            continue;
        if (keeping.contains(*id))
            PrivateFile::tighten(entry.filePath()); // an older version wrote them readable by all
        else
            QFile::remove(entry.filePath());
    }
}

std::optional<QString> takeWriteFailures()
{
    WriteFailures& failures = writeFailures();
    const QMutexLocker lock(&failures.mutex);
    if (failures.count == 0)
        return std::nullopt;
    const QString text = QStringLiteral("%1 thumbnail(s): %2").arg(failures.count).arg(failures.first);
    failures.count = 0;
    failures.first.clear();
    return text;
}

std::optional<QByteArray> shrink(const QByteArray& bytes)
{
    QBuffer source;
    source.setData(bytes);
    if (!source.open(QIODevice::ReadOnly))
        return std::nullopt;

    const QByteArray format = pictureFormat(bytes);
    if (format.isEmpty() || !isComplete(bytes, format))
        return std::nullopt;
    QImageReader reader(&source, format);
    reader.setDecideFormatFromContent(false);
    // Only the format's own reader: by default every image plugin is loaded to be asked first.
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kAllocationLimitMiB);

    // size() is the stored size, before the orientation is applied, and so is the scaled size;
    // fitted() does not care which way round the picture lies. Judged before anything is decoded.
    const QSize stored = reader.size();
    if (!stored.isValid())
        return std::nullopt;
    const qint64 pixels = qint64(stored.width()) * stored.height();
    const QSize target = fitted(stored);
    // Decoded small or not at all: a picture larger than its thumbnail is only read whole when
    // whole is cheap. Only libjpeg works at a fraction of the size, and only on a JPEG whose first
    // scan holds the whole picture; Qt's other readers take a scaled size but decode everything first.
    const bool decodedWhole = target != stored && (format != "jpeg" || jpegKeepsWholePicture(bytes));
    if (pixels > kMaxPixels || (decodedWhole && pixels > kMaxFullDecodePixels) ||
        pixels > std::max(kPixelsAlwaysAllowed, kMaxPixelsPerByte * bytes.size()))
        return std::nullopt;
    if (target != stored)
        reader.setScaledSize(target);

    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    if (qint64(image.width()) * image.height() > kMaxPixels)
        return std::nullopt;
    if (const QSize fit = fitted(image.size()); image.size() != fit)
        image = image.scaled(fit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    return encoded(image);
}

} // namespace Thumbnails
