#pragma once

#include "model/Post.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// Small JPEG copies of the post pictures, kept on disk under the post id.
namespace Thumbnails {

// post id -> image; posts without a picture are absent.
QCoro::Task<QHash<QString, QImage>> load(QList<Post> posts);
// Removes every thumbnail file ("<id>.jpg") whose id is not kept; nothing else in the folder.
void prune(const QSet<QString>& keeping);
// JPEG bytes with the longer side at most 360 pixels, upright; none for a body that is no image or a
// picture over 100 megapixels.
std::optional<QByteArray> shrink(const QByteArray& bytes);

} // namespace Thumbnails
