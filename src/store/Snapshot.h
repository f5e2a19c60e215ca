#pragma once

#include "graph/Post.h"
#include "headline/SnapshotFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// snapshot.json in the thumbnail cache folder: what the last successful refresh fetched. The app
// writes it; status bars read the headline back from it without starting the app
// (headline/SnapshotFile.h, where the reading rules are).

// Writes the file atomically, mode 0600, replacing a link at its name rather than writing through it.
// On failure the previous file stays whole and `problem` says why; the folder is left to the
// thumbnail cache. Captions are cut where the whole would pass maxSnapshotBytes; should it pass
// even then, nothing is written. `tokenRefreshedAt` names the stored token the posts were fetched
// with, by the time it was stored or renewed (the setting of that name); none leaves it out.
bool saveSnapshot(const QString& username, const QList<Post>& posts, std::optional<qint64> followers,
                  std::optional<QDateTime> tokenRefreshedAt = std::nullopt, QString* problem = nullptr);

// The whole snapshot, for showing the last refresh at start. Stricter than the headline: every
// post must read, with its date. Other posts than the app would write may still pass (a stray
// link becomes none), so nothing read here is trusted further than showing it.
struct SnapshotContent {
    QString username;
    QDateTime updated;
    QList<Post> posts;
    std::optional<qint64> followers;
    std::optional<QDateTime> tokenRefreshedAt; // none in a snapshot of an older version
};
std::optional<SnapshotContent> readSnapshot(const QByteArray& bytes);
