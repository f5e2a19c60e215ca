#pragma once

#include "model/Post.h"

#include <QList>
#include <QString>

#include <optional>

// Writes what the last successful refresh fetched to snapshot.json in the thumbnail cache folder,
// atomically. Silent on failure; the folder is left to the thumbnail cache.
void saveSnapshot(const QString& username, const QList<Post>& posts, std::optional<qint64> followers);
