#pragma once

#include "graph/Post.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

struct sqlite3;

// One post's numbers at one refresh. What Instagram did not give stays absent, never 0.
struct HistorySample {
    qint64 time = 0; // seconds since 1970, UTC
    std::optional<qint64> views{};
    std::optional<qint64> likes{};
    std::optional<qint64> comments{};
    std::optional<qint64> reach{};
    std::optional<qint64> saves{};
    std::optional<qint64> shares{};
    std::optional<double> skipRate{};

    bool operator==(const HistorySample&) const = default;
};

// A post as the history knows it, its samples oldest first.
struct PostHistory {
    QString id;
    QString kind; // the media type
    bool isTrial = false;
    qint64 published = 0; // seconds since 1970, UTC
    QList<HistorySample> samples;
};

struct FollowerSample {
    qint64 time = 0;
    qint64 count = 0;
    bool operator==(const FollowerSample&) const = default;
};

// The file of every refresh's numbers ($XDG_DATA_HOME/Tallywick/history.sqlite), for one account
// at a time. One writer (the running app) and any number of readers (--export) may have it open;
// the writer keeps it in WAL mode so that neither waits for the other.
class History {
public:
    static constexpr int schemaVersion = 2;
    static constexpr qint64 everything = std::numeric_limits<qint64>::min();

    enum class Access { write, read };

    // The file's place; empty when no data folder can be worked out.
    static QString defaultPath();

    // Read-write: makes the folder (0700) and the file (0600), checks the file's integrity, moves a
    // damaged one aside (history.sqlite.damaged-<time>) and starts afresh, and brings an older
    // schema up to date. A file that is only unreadable this moment (locked, a full disk, an I/O
    // error) stays where it is. Read-only: opens what is there and changes nothing. Either way
    // none, with the reason, when there is no usable file: a link at the file's names, a layout
    // newer than this version's, or any failure above.
    static std::unique_ptr<History> open(const QString& path, Access access, QString* problem = nullptr);
    ~History();
    History(const History&) = delete;
    History& operator=(const History&) = delete;

    // One refresh in one transaction: a sample per post and the follower count. Rows of another
    // account than the one stored are deleted first: two accounts' numbers never mix. A sample
    // older than the newest one of its post (a clock set back) is left out, and counted in
    // `behind`; a follower count older than the newest is left out alike.
    bool record(const QString& account, const QDateTime& time, const QList<Post>& posts,
                std::optional<qint64> followers, QString* problem = nullptr, int* behind = nullptr);

    // Thins samples out: all of the last 7 days, the last of each hour up to 90 days, the last of
    // each day before that. Followers alike.
    bool compact(const QDateTime& now);
    // Every row goes; the file stays.
    bool clear();

    // The account the rows belong to; empty without rows.
    QString account() const;
    // Every post with its samples from `since` on.
    QList<PostHistory> posts(qint64 since = everything) const;
    QList<FollowerSample> followers(qint64 since = everything) const;

    // The account, its posts and its follower counts from `since` on, read in one transaction so
    // that a refresh written meanwhile is in all of them or in none.
    struct Contents {
        QString account;
        QList<PostHistory> posts;
        QList<FollowerSample> followers;
    };
    Contents contents(qint64 since = everything) const;

    // The same row by row, in one read transaction: the account first, then each sample post by
    // post (`post` without its samples), then the follower counts. Nothing is gathered, so memory
    // stays flat however long the history. False, with the reason, when a read fails on the way.
    struct Visitor {
        std::function<void(const QString& account)> account;
        std::function<void(const PostHistory& post, const HistorySample& sample)> sample;
        std::function<void(const FollowerSample& count)> follower;
    };
    bool visit(qint64 since, const Visitor& visitor, QString* problem = nullptr) const;

    // The breakout thresholds a post has been announced at.
    QList<double> announced(const QString& post) const;
    bool markAnnounced(const QString& post, double threshold);

    QString path() const { return m_path; }

    // Hands back the pages this connection keeps cached; the next read loads what it needs. For
    // after a refresh's work: the app keeps the file open between refreshes 15 minutes apart.
    void releaseMemory();

private:
    History(sqlite3* db, QString path);
    bool exec(const char* sql, QString* problem = nullptr) const;
    QString errorText() const;

    sqlite3* m_db = nullptr;
    QString m_path;
};
