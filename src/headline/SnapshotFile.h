#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// Reading snapshot.json back, with Qt Core alone: the status-bar command reads the headline, and
// the store the whole snapshot on the same rules. Every byte of the file is taken as hostile.

// Empty when there is no cache folder.
QString snapshotPath();

// The largest snapshot written, and so the largest a reader needs to take.
inline constexpr qsizetype maxSnapshotBytes = 4 << 20;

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

struct SnapshotFile {
    std::optional<QByteArray> bytes; // none: no snapshot yet, or it could not be read
    QString problem;                 // why it could not be read, for the user; empty when it could
};
// Reads at most a byte past maxSnapshotBytes of a regular file without waiting: a pipe or a device
// at the name would keep the reader waiting.
SnapshotFile readSnapshotFile(const QString& path);

// The members every reader needs: an object with a text "username", an array "posts" and a
// "updated" time. None past maxSnapshotBytes or for what is no such JSON.
struct SnapshotFrame {
    QJsonObject object;
    QString username;
    QDateTime updated;
    QJsonArray posts;
};
std::optional<SnapshotFrame> snapshotFrameOf(const QByteArray& bytes);

// One post of the file with its members typed; links are still text. Required: text "id",
// "isTrial" and whole "likes"; the rest may be absent but not of another type, and a timestamp
// must be a date.
struct SnapshotPost {
    QString id;
    bool isTrial = false;
    qint64 likes = 0;
    std::optional<QString> caption, mediaType, thumbURL, permalink;
    std::optional<QDateTime> timestamp;
    std::optional<qint64> comments, views, reach, saves, shares;
    std::optional<double> skipRate, demoHue;
};
std::optional<SnapshotPost> snapshotPostIn(const QJsonValue& value);
