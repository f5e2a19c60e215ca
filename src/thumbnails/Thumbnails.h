#pragma once

#include "graph/Post.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

// Small JPEG copies of the post pictures, kept on disk under the post id.
namespace Thumbnails {

// A thumbnail as it is kept in memory: its JPEG bytes, a tenth of its decoded size, decoded only
// for the tiles on show.
struct Picture {
    QByteArray jpeg; // at most 256 KiB, a picture of at most 360 a side that decoded once already
    // Names the bytes: the same bytes, read again or fetched again, have the same key, so whatever is
    // drawn from them can be kept across decodings. 0 for no picture.
    qint64 key = 0;

    // The bytes with their key.
    static Picture of(QByteArray jpeg);
    bool isNull() const { return jpeg.isEmpty(); }
    bool operator==(const Picture& other) const { return key == other.key && jpeg == other.jpeg; }
};

// Told of each picture as it lands, on the calling thread.
using Ready = std::function<void(const QString& id, const Picture& picture)>;

// post id -> picture; posts without a picture are absent. A downloaded picture is written to the
// cache on the writer thread after it is handed out.
QCoro::Task<QHash<QString, Picture>> load(QList<Post> posts, Ready ready = {});
// The pixels of a picture that load handed out; null for bytes that are not a thumbnail of this
// cache's size, or that do not decode. Safe on any thread.
QImage decode(const QByteArray& jpeg);
// Removes every thumbnail file ("<id>.jpg", the id in decimal digits) whose id is not kept; nothing
// else in the folder. Posts with other ids are shown but never stored.
void prune(const QSet<QString>& keeping);
// How many pictures could not be stored since the last call, and the first reason; none when all were.
std::optional<QString> takeWriteFailures();
// JPEG bytes with the longer side at most 360 pixels, upright; none for a body that is no image or a
// picture over 100 megapixels.
std::optional<QByteArray> shrink(const QByteArray& bytes);

} // namespace Thumbnails
