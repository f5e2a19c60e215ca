#pragma once

#include "history/History.h"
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
// that the panel's figures cost no reading of the file. Main thread only.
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
    // The posts of `posts` that have crossed a threshold not announced before; each is remembered
    // as announced at once, along with every lower threshold, so it never comes again.
    QList<Breakout> breakouts(const QList<Post>& posts, const QDateTime& now);
    // Every row of every account goes.
    bool clear();

private:
    History* history();
    void reload();

    QString m_path;
    std::unique_ptr<History> m_history;
    bool m_opened = false; // tried once: a file that cannot be opened is not tried on every refresh
    QList<PostHistory> m_posts;
    QHash<QString, qsizetype> m_index;
    QList<FollowerSample> m_followers;
    QString m_account;
    std::optional<QDateTime> m_compactedAt;
};
