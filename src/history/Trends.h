#pragma once

#include "history/History.h"
#include "history/HistoryChart.h"
#include "history/Momentum.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// What the history adds to the panel for the posts on show.
struct TrendState {
    QHash<QString, Momentum::Reading> momentum;              // by post id, where there is enough history
    QHash<QString, QList<std::pair<qint64, qint64>>> curves; // by post id: (age, number) pairs
    std::optional<qint64> followersDay;                      // change over 24 hours
    std::optional<qint64> followersWeek;                     // change over 7 days

    bool operator==(const TrendState& other) const;
};

// A post whose momentum has crossed a threshold it was not yet announced at.
struct Breakout {
    Post post;
    Momentum::Reading reading;
    double threshold = 0;
};

// The history file of the running app and what it knows, kept in memory between refreshes so
// that the panel's figures cost no reading of the file. One thread at a time: the app's is the
// writer thread (HistoryKeeper).
class Trends {
public:
    // An empty path keeps no history at all.
    explicit Trends(QString path = History::defaultPath());
    ~Trends();

    // Stores one successful refresh. False, with the reason, when the file would not take it.
    bool record(const QString& account, const QDateTime& time, const QList<Post>& posts,
                std::optional<qint64> followers, QString* problem = nullptr);
    // The figures for `posts` at `now`.
    TrendState state(const QList<Post>& posts, const QDateTime& now);
    // The posts of `posts` taking off now: at most Momentum::breakoutAge old, grown since their
    // previous sample, and past a threshold not announced before. Each is remembered as announced
    // at once, along with every lower threshold, so it never comes again. A post without a previous
    // sample is remembered at its thresholds without being returned.
    QList<Breakout> breakouts(const QList<Post>& posts, const QDateTime& now);
    // Every row of every account goes.
    bool clear();
    // The history page's chart of the post `id` against its earlier posts, and the followers.
    HistoryChart chart(const QString& id);
    // Once a job is done: the file's cached pages go back until the next one.
    void releaseMemory();

private:
    // The open file, opened now if it is not yet; none, with the reason, when it cannot be.
    History* history(QString* problem = nullptr);
    // The same, but a file that could not be opened for this refresh's record is not tried again
    // until the next one.
    History* readable();
    void reload();

    QString m_path;
    std::unique_ptr<History> m_history;
    bool m_openFailed = false;
    QList<PostHistory> m_posts;
    QHash<QString, qsizetype> m_index;
    QList<FollowerSample> m_followers;
    QString m_account;
    std::optional<QDateTime> m_compactedAt;
    bool m_clockBehind = false; // the last refresh had samples older than the history's newest
};
