/*
 * Keeps a copy of the history file's contents in memory and answers from it, going back to the
 * file for storing, compacting, clearing and the announced thresholds. The file is opened on first
 * need, and reload then fills the copy. For one refresh, record comes first: it updates file and
 * copy, and state and breakouts then read the copy at the same time. Nothing here locks, so calls
 * must not overlap. m_index holds positions in m_posts, so the two must change together.
 */
#include "history/Trends.h"

#include "base/DiagnosticLog.h"
#include "base/Logging.h"

bool TrendState::operator==(const TrendState& other) const
{
    const auto sameReading = [](const Momentum::Reading& a, const Momentum::Reading& b) {
        return a.multiple == b.multiple && a.age == b.age && a.value == b.value && a.peers == b.peers;
    };
    if (momentum.size() != other.momentum.size())
        return false;
    // With equal sizes, finding each key of this side in the other is enough; no extra key can
    // hide there.
    for (auto it = momentum.cbegin(); it != momentum.cend(); ++it) {
        const auto found = other.momentum.constFind(it.key());
        if (found == other.momentum.cend() || !sameReading(*it, *found))
            return false;
    }
    return curves == other.curves && followersDay == other.followersDay &&
           followersWeek == other.followersWeek;
}

Trends::Trends(QString path)
    : m_path(std::move(path))
{
}

Trends::~Trends() = default;

History* Trends::history(QString* problem)
{
    if (m_history)
        return m_history.get();
    if (m_path.isEmpty()) {
        if (problem)
            *problem = QStringLiteral("no data folder");
        return nullptr;
    }
    // Tried again at every refresh: a lock or a full disk passes, and the file is still there.
    QString reason;
    m_history = History::open(m_path, History::Access::write, &reason);
    // Remembered so that state, breakouts and chart do not each try the failed open again; record
    // and clear call history directly and do try.
    m_openFailed = !m_history;
    if (!m_history) {
        qCWarning(lcHistory).noquote() << "the history is not kept this refresh:" << reason;
        if (problem)
            *problem = reason;
        return nullptr;
    }
    reload();
    return m_history.get();
}

History* Trends::readable()
{
    return m_openFailed ? nullptr : history();
}

void Trends::reload()
{
    History::Contents contents = m_history->contents();
    m_account = std::move(contents.account);
    m_posts = std::move(contents.posts);
    m_followers = std::move(contents.followers);
    // The old positions mean nothing in the list just read, so the index is rebuilt from scratch.
    m_index.clear();
    for (qsizetype i = 0; i < m_posts.size(); ++i)
        m_index.insert(m_posts[i].id, i);
}

bool Trends::record(const QString& account, const QDateTime& time, const QList<Post>& posts,
                    std::optional<qint64> followers, QString* problem)
{
    History* file = history(problem);
    if (!file)
        return false;
    int behind = 0;
    if (!file->record(account, time, posts, followers, problem, &behind))
        return false;
    // Once per jump: every refresh until the clock has caught up would say the same.
    if (behind > 0 && !m_clockBehind) {
        const QString line = QStringLiteral("history: the clock is behind the newest samples; this refresh's "
                                            "numbers of %1 %2 (at %3) are left out until it catches up")
                                 .arg(behind)
                                 .arg(behind == 1 ? QStringLiteral("post") : QStringLiteral("posts"))
                                 .arg(time.toUTC().toString(Qt::ISODate));
        qCWarning(lcHistory).noquote() << line;
        DiagnosticLog::write(line);
    }
    // Goes back to false once no post is behind, so a later jump of the clock is logged again.
    m_clockBehind = behind > 0;

    // Once a day is enough to keep the file small; the first refresh of a run does it too.
    if (!m_compactedAt || m_compactedAt->secsTo(time) >= 24 * 3600 || account != m_account) {
        // The refresh is already recorded in the file, so reading everything back replaces the
        // merging below. A change of account must come this way as well: only reload replaces
        // m_account and the posts and followers held for it.
        file->compact(time);
        m_compactedAt = time;
        reload();
        return true;
    }
    const qint64 at = time.toSecsSinceEpoch();
    for (const Post& post : posts) {
        auto found = m_index.constFind(post.id);
        if (found == m_index.constEnd()) {
            // The size before the append is the new post's position, so the index entry has to be
            // made first.
            found = m_index.insert(post.id, m_posts.size());
            m_posts.append(
                PostHistory{.id = post.id, .kind = {}, .isTrial = false, .published = 0, .samples = {}});
        }
        // Taken only after the append, which may move the list's elements and leave an earlier
        // reference dangling.
        PostHistory& known = m_posts[*found];
        known.kind = post.mediaType;
        known.isTrial = post.isTrial;
        known.published = post.timestamp.toSecsSinceEpoch();
        const HistorySample sample{.time = at,
                                   .views = post.views,
                                   .likes = post.likes,
                                   .comments = post.comments,
                                   .reach = post.reach,
                                   .saves = post.saves,
                                   .shares = post.shares,
                                   .skipRate = post.skipRate};
        // A second refresh within the same second replaces the sample, and one older than the
        // newest is dropped. This keeps the times strictly ascending, as the search in
        // Momentum::valueAt needs.
        if (!known.samples.isEmpty() && known.samples.last().time == at)
            known.samples.last() = sample;
        else if (known.samples.isEmpty() || known.samples.last().time < at)
            known.samples.append(sample);
    }
    // A refresh without a follower count adds no point, rather than a false 0.
    if (followers) {
        if (!m_followers.isEmpty() && m_followers.last().time == at)
            m_followers.last().count = *followers;
        else if (m_followers.isEmpty() || m_followers.last().time < at)
            m_followers.append({at, *followers});
    }
    return true;
}

TrendState Trends::state(const QList<Post>& posts, const QDateTime& now)
{
    TrendState state;
    if (!readable())
        return state;
    const qint64 at = now.toSecsSinceEpoch();
    for (const Post& post : posts) {
        // A post can have a curve without a reading: the curve needs only the post itself, the
        // reading enough peers at its age.
        if (const std::optional<Momentum::Reading> reading = Momentum::reading(post, at, m_posts))
            state.momentum.insert(post.id, *reading);
        if (const auto found = m_index.constFind(post.id); found != m_index.constEnd())
            state.curves.insert(post.id, Momentum::curve(m_posts[*found]));
    }
    state.followersDay = Momentum::followerChange(m_followers, 24 * 3600);
    state.followersWeek = Momentum::followerChange(m_followers, 7 * 24 * 3600);
    return state;
}

QList<Breakout> Trends::breakouts(const QList<Post>& posts, const QDateTime& now)
{
    QList<Breakout> found;
    History* file = readable();
    if (!file)
        return found;
    const qint64 at = now.toSecsSinceEpoch();
    for (const Post& post : posts) {
        const std::optional<Momentum::Reading> reading = Momentum::reading(post, at, m_posts);
        if (!reading || reading->age > Momentum::breakoutAge)
            continue;
        const std::optional<double> threshold =
            Momentum::newThreshold(reading->multiple, file->announced(post.id));
        if (!threshold)
            continue;
        const auto known = m_index.constFind(post.id);
        // After record the post's newest sample is usually the one from this very refresh; growth
        // looks past it to the one before.
        const Momentum::Growth growth = known == m_index.constEnd()
                                            ? Momentum::Growth::firstSeen
                                            : Momentum::growth(m_posts[*known], at, post);
        // Leaving before anything is marked keeps the threshold open, so the post can still be
        // announced when a later refresh finds it growing.
        if (growth == Momentum::Growth::flat)
            continue;
        // Marked before anyone is told: a crash after the notification must not repeat it.
        bool marked = true;
        for (double each : Momentum::thresholds) {
            // The call stands before the && so that it runs for the remaining thresholds even
            // after one has failed. A multiple of 4 with nothing announced marks 1.5 and 3 and
            // leaves 10 for later. If any marking fails, the breakout is not returned.
            if (each <= *threshold)
                marked = file->markAnnounced(post.id, each) && marked;
        }
        // Where a post already stood when first seen is old news: marked, so that only a threshold
        // it crosses later is told.
        if (marked && growth == Momentum::Growth::grew)
            found.append(Breakout{.post = post, .reading = *reading, .threshold = *threshold});
    }
    return found;
}

bool Trends::clear()
{
    History* file = history();
    if (!file)
        return false;
    const bool cleared = file->clear();
    // Done whether or not the clearing worked, so that the copy shows what the file still holds.
    reload();
    return cleared;
}

void Trends::releaseMemory()
{
    if (m_history)
        m_history->releaseMemory();
}

HistoryChart Trends::chart(const QString& id)
{
    // Without a file the chart carries the id alone, with an empty line and no followers, so the
    // caller needs no separate error case.
    if (!readable())
        return HistoryCharts::chart(id, {}, {});
    return HistoryCharts::chart(id, m_posts, m_followers);
}
