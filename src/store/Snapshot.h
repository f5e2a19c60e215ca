#pragma once

#include "graph/Post.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// snapshot.json in the thumbnail cache folder: what the last successful refresh fetched. The app
// writes it; status bars read the headline back from it without starting the app.

// Empty when there is no cache folder.
QString snapshotPath();

// The largest snapshot written, and so the largest a reader needs to take.
inline constexpr qsizetype maxSnapshotBytes = 4 << 20;

// Writes the file atomically, mode 0600, replacing a link at its name rather than writing through it.
// On failure the previous file stays whole and `problem` says why; the folder is left to the
// thumbnail cache. Captions are cut where the whole would pass maxSnapshotBytes; should it pass
// even then, nothing is written. `tokenRefreshedAt` names the stored token the posts were fetched
// with, by the time it was stored or renewed (the setting of that name); none leaves it out.
bool saveSnapshot(const QString& username, const QList<Post>& posts, std::optional<qint64> followers,
                  std::optional<QDateTime> tokenRefreshedAt = std::nullopt, QString* problem = nullptr);

// What a status bar shows of a snapshot.
struct SnapshotHeadline {
    QString username;
    QDateTime updated;
    // Views, else likes, of the newest post that is not a trial reel; none without one.
    std::optional<qint64> headline;

    bool operator==(const SnapshotHeadline&) const = default;
};

// None for anything that is not a whole snapshot as the app writes it: the file may have been cut
// short or written by someone else.
std::optional<SnapshotHeadline> readSnapshotHeadline(const QByteArray& bytes);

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

struct SnapshotFile {
    std::optional<QByteArray> bytes; // none: no snapshot yet, or it could not be read
    QString problem;                 // why it could not be read, for the user; empty when it could
};
// Reads at most a byte past maxSnapshotBytes of a regular file without waiting: a pipe or a device
// at the name would keep the reader waiting.
SnapshotFile readSnapshotFile(const QString& path);
