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

// Told of each picture as it lands, on the calling thread.
using Ready = std::function<void(const QString& id, const QImage& image)>;

// post id -> image; posts without a picture are absent. A downloaded picture is written to the
// cache on the writer thread after it is handed out.
QCoro::Task<QHash<QString, QImage>> load(QList<Post> posts, Ready ready = {});
// Removes every thumbnail file ("<id>.jpg", the id in decimal digits) whose id is not kept; nothing
// else in the folder. Posts with other ids are shown but never stored.
void prune(const QSet<QString>& keeping);
// How many pictures could not be stored since the last call, and the first reason; none when all were.
std::optional<QString> takeWriteFailures();
// JPEG bytes with the longer side at most 360 pixels, upright; none for a body that is no image or a
// picture over 100 megapixels.
std::optional<QByteArray> shrink(const QByteArray& bytes);

} // namespace Thumbnails
