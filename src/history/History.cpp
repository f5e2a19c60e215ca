#include "history/History.h"

#include "base/DiagnosticLog.h"
#include "base/Logging.h"
#include "base/Paths.h"
#include "base/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Another process (--export) may hold a read lock for a moment while this one writes.
constexpr int kBusyMs = 3000;

// The first layout. Later versions only ever add to it, each in its own step below.
constexpr const char* kVersion1 = R"(
CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE posts(
  id INTEGER PRIMARY KEY,
  media_id TEXT NOT NULL UNIQUE,
  kind TEXT NOT NULL,
  trial INTEGER NOT NULL,
  published INTEGER NOT NULL);
CREATE TABLE samples(
  post INTEGER NOT NULL REFERENCES posts(id) ON DELETE CASCADE,
  time INTEGER NOT NULL,
  views INTEGER, likes INTEGER, comments INTEGER, reach INTEGER, saves INTEGER, shares INTEGER,
  skip_rate REAL,
  PRIMARY KEY(post, time)) WITHOUT ROWID;
CREATE TABLE followers(time INTEGER PRIMARY KEY, count INTEGER NOT NULL);
PRAGMA user_version = 1;
)";

// Breakout notifications, remembered across restarts.
constexpr const char* kVersion2 = R"(
CREATE TABLE announced(
  post INTEGER NOT NULL REFERENCES posts(id) ON DELETE CASCADE,
  threshold REAL NOT NULL,
  PRIMARY KEY(post, threshold)) WITHOUT ROWID;
PRAGMA user_version = 2;
)";

constexpr qint64 kHour = 3600;
constexpr qint64 kDay = 24 * kHour;

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            m_statement = nullptr;
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool valid() const { return m_statement != nullptr; }
    sqlite3_stmt* get() const { return m_statement; }

    void bind(int index, qint64 value) { sqlite3_bind_int64(m_statement, index, value); }
    void bind(int index, const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    template <typename T> void bind(int index, const std::optional<T>& value)
    {
        if (!value)
            sqlite3_bind_null(m_statement, index);
        else if constexpr (std::is_floating_point_v<T>)
            sqlite3_bind_double(m_statement, index, *value);
        else
            sqlite3_bind_int64(m_statement, index, *value);
    }
    // SQLITE_ROW, SQLITE_DONE or an error.
    int step() { return m_statement ? sqlite3_step(m_statement) : SQLITE_MISUSE; }
    void reset()
    {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }

    qint64 integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    std::optional<qint64> optionalInteger(int column) const
    {
        if (sqlite3_column_type(m_statement, column) != SQLITE_INTEGER)
            return std::nullopt;
        return sqlite3_column_int64(m_statement, column);
    }
    std::optional<double> optionalReal(int column) const
    {
        const int type = sqlite3_column_type(m_statement, column);
        if (type != SQLITE_FLOAT && type != SQLITE_INTEGER)
            return std::nullopt;
        return sqlite3_column_double(m_statement, column);
    }
    QString text(int column) const
    {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, column)) : QString();
    }

private:
    sqlite3_stmt* m_statement = nullptr;
};

// A sample from its columns time, views, likes, comments, reach, saves, shares and skip_rate, in
// that order from `first` on.
HistorySample sampleFrom(const Statement& row, int first)
{
    return HistorySample{.time = row.integer(first),
                         .views = row.optionalInteger(first + 1),
                         .likes = row.optionalInteger(first + 2),
                         .comments = row.optionalInteger(first + 3),
                         .reach = row.optionalInteger(first + 4),
                         .saves = row.optionalInteger(first + 5),
                         .shares = row.optionalInteger(first + 6),
                         .skipRate = row.optionalReal(first + 7)};
}

struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close_v2(db); }
    sqlite3* release() { return std::exchange(db, nullptr); }
};

QString lastError(sqlite3* db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

// Made 0600 before SQLite sees it: its journal and shared-memory files take the file's mode.
bool createPrivately(const QString& path, QString* problem)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return true;
        if (problem)
            *problem = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    ::close(fd);
    return true;
}

// The file itself, its journal or its shared memory put there as a link (or as anything but a
// plain file) would have SQLite write through it: refused, and nothing is moved.
std::optional<QString> linkedName(const QString& path)
{
    for (const QString& name : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")}) {
        struct stat status {};
        if (::lstat(QFile::encodeName(name).constData(), &status) != 0)
            continue;
        if (!S_ISREG(status.st_mode))
            return QStringLiteral("%1 is not a plain file").arg(QFileInfo(name).fileName());
    }
    return std::nullopt;
}

// Only SQLite's own verdict of damage: a file locked by another process, a full disk or one that
// cannot be opened this moment is whole, and moving it aside would lose the history for good.
bool isDamage(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

struct Integrity {
    enum class Verdict { whole, damaged, unreadable } verdict = Verdict::whole;
    QString problem;
};

// integrity_check's "ok", its first complaint, or why it could not look.
Integrity checkIntegrity(sqlite3* db)
{
    Statement check(db, "PRAGMA integrity_check(1)");
    const int result = check.valid() ? check.step() : sqlite3_extended_errcode(db);
    if (result != SQLITE_ROW) {
        const int code = check.valid() ? sqlite3_extended_errcode(db) : result;
        return {isDamage(code) ? Integrity::Verdict::damaged : Integrity::Verdict::unreadable, lastError(db)};
    }
    const QString answer = check.text(0);
    if (answer == QLatin1String("ok"))
        return {};
    return {Integrity::Verdict::damaged, answer};
}

// The schema version, or none with the reason.
std::optional<qint64> userVersion(sqlite3* db, QString* problem)
{
    Statement version(db, "PRAGMA user_version");
    if (version.step() != SQLITE_ROW) {
        if (problem)
            *problem = lastError(db);
        return std::nullopt;
    }
    return version.integer(0);
}

// Keeps the old file for the user to look at or mend; the log says where it went.
void moveAside(const QString& path, const QString& reason)
{
    const QString aside = path + QStringLiteral(".damaged-") +
                          QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss"));
    const bool moved = QFile::rename(path, aside);
    // The journal belongs to the damaged file: it goes along, or it would be replayed into the new one.
    QFile::rename(path + QStringLiteral("-wal"), aside + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    const QString line =
        moved ? QStringLiteral("history file damaged (%1); moved to %2 and started afresh")
                    .arg(reason, Paths::forUser(aside))
              : QStringLiteral("history file damaged (%1) and could not be moved aside").arg(reason);
    qCWarning(lcHistory).noquote() << line;
    DiagnosticLog::write(line);
}

// SQLite's no-follow flag refuses a link anywhere on the path, and a home reached through a link
// is common: only the file's own names are checked, by linkedName() before this.
std::optional<sqlite3*> openFile(const QString& path, History::Access access, QString* problem)
{
    const int flags =
        access == History::Access::read ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    Connection connection;
    const int result = sqlite3_open_v2(QFile::encodeName(path).constData(), &connection.db,
                                       flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (result != SQLITE_OK) {
        if (problem)
            *problem = lastError(connection.db);
        return std::nullopt;
    }
    sqlite3_busy_timeout(connection.db, kBusyMs);
    sqlite3_extended_result_codes(connection.db, 1);
    return connection.release();
}

} // namespace

QString History::defaultPath()
{
    const QString folder = Paths::dataFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/history.sqlite");
}

History::History(sqlite3* db, QString path)
    : m_db(db)
    , m_path(std::move(path))
{
}

History::~History()
{
    sqlite3_close_v2(m_db);
}

std::unique_ptr<History> History::open(const QString& path, Access access, QString* problem)
{
    const auto fail = [problem](QString reason) {
        if (problem)
            *problem = std::move(reason);
        return nullptr;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no data folder"));
    if (const std::optional<QString> linked = linkedName(path))
        return fail(*linked);
    if (access == Access::read) {
        if (!QFileInfo(path).isFile())
            return fail(QStringLiteral("no history yet"));
        const std::optional<sqlite3*> db = openFile(path, access, problem);
        if (!db)
            return nullptr;
        std::unique_ptr<History> history(new History(*db, path));
        // A reader never migrates, and reads no layout it does not know.
        QString reason;
        const std::optional<qint64> version = userVersion(*db, &reason);
        if (!version)
            return fail(QStringLiteral("not a history file: ") + reason);
        if (*version < 1)
            return fail(QStringLiteral("not a history file"));
        if (*version > schemaVersion)
            return fail(QStringLiteral("written by a newer Tallywick (version %1)").arg(*version));
        return history;
    }

    if (!PrivateFile::makeFolder(QFileInfo(path).path()))
        return fail(QStringLiteral("cannot make the folder"));
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!createPrivately(path, problem))
            return nullptr;
        PrivateFile::tighten(path);
        const std::optional<sqlite3*> db = openFile(path, access, problem);
        if (!db)
            return nullptr;
        std::unique_ptr<History> history(new History(*db, path));
        const Integrity integrity = checkIntegrity(*db);
        if (integrity.verdict == Integrity::Verdict::unreadable)
            return fail(integrity.problem);
        if (integrity.verdict == Integrity::Verdict::damaged) {
            history.reset();
            if (attempt > 0)
                return fail(integrity.problem);
            moveAside(path, integrity.problem);
            continue;
        }
        // Before anything changes: a newer layout is left exactly as that version wrote it.
        const std::optional<qint64> found = userVersion(*db, problem);
        if (!found)
            return nullptr;
        if (*found > schemaVersion)
            return fail(QStringLiteral("written by a newer Tallywick (version %1)").arg(*found));
        // NORMAL: a power cut may lose the last refresh, never the file.
        if (!history->exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;",
                           problem))
            return nullptr;
        // Each step in its own transaction, so a kill between them leaves a file of one version.
        if (*found < 1 && !(history->exec("BEGIN IMMEDIATE", problem) && history->exec(kVersion1, problem) &&
                            history->exec("COMMIT", problem)))
            return nullptr;
        if (*found < 2 && !(history->exec("BEGIN IMMEDIATE", problem) && history->exec(kVersion2, problem) &&
                            history->exec("COMMIT", problem)))
            return nullptr;
        return history;
    }
    return nullptr;
}

void History::releaseMemory()
{
    sqlite3_db_release_memory(m_db);
}

bool History::exec(const char* sql, QString* problem) const
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    const QString text = message ? QString::fromUtf8(message) : errorText();
    sqlite3_free(message);
    if (problem)
        *problem = text;
    // Whatever was begun is undone; the file stays as the last commit left it.
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

QString History::errorText() const
{
    return lastError(m_db);
}

QString History::account() const
{
    Statement query(m_db, "SELECT value FROM meta WHERE key = 'account'");
    return query.step() == SQLITE_ROW ? query.text(0) : QString();
}

bool History::record(const QString& account, const QDateTime& time, const QList<Post>& posts,
                     std::optional<qint64> followers, QString* problem, int* behind)
{
    if (behind)
        *behind = 0;
    if (!exec("BEGIN IMMEDIATE", problem))
        return false;
    const auto failed = [&] {
        if (problem)
            *problem = errorText();
        exec("ROLLBACK");
        return false;
    };
    if (History::account() != account) {
        if (!exec("DELETE FROM announced; DELETE FROM samples; DELETE FROM posts; DELETE FROM followers;",
                  problem))
            return false;
        Statement set(m_db, "INSERT OR REPLACE INTO meta(key, value) VALUES('account', ?1)");
        set.bind(1, account);
        if (set.step() != SQLITE_DONE)
            return failed();
    }

    const qint64 at = time.toSecsSinceEpoch();
    Statement post(m_db, "INSERT INTO posts(media_id, kind, trial, published) VALUES(?1, ?2, ?3, ?4) "
                         "ON CONFLICT(media_id) DO UPDATE SET kind = excluded.kind, trial = excluded.trial, "
                         "published = excluded.published RETURNING id");
    Statement sample(m_db, "INSERT OR REPLACE INTO samples(post, time, views, likes, comments, reach, saves, "
                           "shares, skip_rate) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    // Stored in time order, a sample from a clock set back would sit amid the post's curve with
    // numbers from after it: the curve would fall and rise again, and its peers' medians with it.
    Statement newer(m_db, "SELECT 1 FROM samples WHERE post = ?1 AND time > ?2 LIMIT 1");
    if (!post.valid() || !sample.valid() || !newer.valid())
        return failed();
    for (const Post& item : posts) {
        post.reset();
        post.bind(1, item.id);
        post.bind(2, item.mediaType);
        post.bind(3, qint64(item.isTrial));
        post.bind(4, item.timestamp.toSecsSinceEpoch());
        if (post.step() != SQLITE_ROW)
            return failed();
        const qint64 row = post.integer(0);
        if (post.step() != SQLITE_DONE)
            return failed();
        newer.reset();
        newer.bind(1, row);
        newer.bind(2, at);
        const int found = newer.step();
        if (found == SQLITE_ROW) {
            if (behind)
                ++*behind;
            continue;
        }
        if (found != SQLITE_DONE)
            return failed();
        sample.reset();
        sample.bind(1, row);
        sample.bind(2, at);
        sample.bind(3, item.views);
        sample.bind(4, std::optional(item.likes));
        sample.bind(5, std::optional(item.comments));
        sample.bind(6, item.reach);
        sample.bind(7, item.saves);
        sample.bind(8, item.shares);
        sample.bind(9, item.skipRate);
        if (sample.step() != SQLITE_DONE)
            return failed();
    }
    if (followers) {
        Statement count(m_db, "INSERT OR REPLACE INTO followers(time, count) SELECT ?1, ?2 "
                              "WHERE NOT EXISTS (SELECT 1 FROM followers WHERE time > ?1)");
        count.bind(1, at);
        count.bind(2, *followers);
        if (count.step() != SQLITE_DONE)
            return failed();
    }
    return exec("COMMIT", problem);
}

bool History::compact(const QDateTime& now)
{
    const qint64 week = now.toSecsSinceEpoch() - 7 * kDay;
    const qint64 quarter = now.toSecsSinceEpoch() - 90 * kDay;
    if (!exec("BEGIN IMMEDIATE"))
        return false;
    // The last sample of each bucket stays: it holds the highest numbers of that hour or day.
    const auto thin = [&](const char* sql, qint64 from, qint64 to, qint64 bucket) {
        Statement thinning(m_db, sql);
        thinning.bind(1, from);
        thinning.bind(2, to);
        thinning.bind(3, bucket);
        return thinning.step() == SQLITE_DONE;
    };
    // A sample goes when a later one of its post lies in the same bucket. The bucket's end bounds
    // the key range searched; a NOT IN over (post, time) pairs took quadratic time on a year's rows.
    const char* samples = "DELETE FROM samples WHERE time >= ?1 AND time < ?2 AND EXISTS "
                          "(SELECT 1 FROM samples AS later WHERE later.post = samples.post "
                          "AND later.time > samples.time "
                          "AND later.time < min(?2, (samples.time / ?3 + 1) * ?3) "
                          "AND later.time / ?3 = samples.time / ?3)";
    const char* followers =
        "DELETE FROM followers WHERE time >= ?1 AND time < ?2 AND time NOT IN "
        "(SELECT max(time) FROM followers WHERE time >= ?1 AND time < ?2 GROUP BY time / ?3)";
    const bool done = thin(samples, quarter, week, kHour) && thin(samples, everything, quarter, kDay) &&
                      thin(followers, quarter, week, kHour) && thin(followers, everything, quarter, kDay);
    if (!done) {
        exec("ROLLBACK");
        return false;
    }
    return exec("COMMIT");
}

bool History::clear()
{
    return exec("BEGIN IMMEDIATE") &&
           exec("DELETE FROM announced; DELETE FROM samples; DELETE FROM posts; DELETE FROM followers; "
                "DELETE FROM meta WHERE key = 'account'; COMMIT;");
}

History::Contents History::contents(qint64 since) const
{
    exec("BEGIN");
    Contents contents{.account = account(), .posts = posts(since), .followers = followers(since)};
    exec("COMMIT");
    return contents;
}

bool History::visit(qint64 since, const Visitor& visitor, QString* problem) const
{
    const auto failed = [&] {
        if (problem)
            *problem = errorText();
        exec("COMMIT");
        return false;
    };
    if (!exec("BEGIN", problem))
        return false;
    Statement account(m_db, "SELECT value FROM meta WHERE key = 'account'");
    const int found = account.step();
    if (found != SQLITE_ROW && found != SQLITE_DONE)
        return failed();
    visitor.account(found == SQLITE_ROW ? account.text(0) : QString());

    // The posts are few (one row each, ever); their samples are read a post at a time along the
    // samples' key, so no sort of the whole table is needed.
    QList<std::pair<qint64, PostHistory>> posts;
    Statement list(m_db, "SELECT id, media_id, kind, trial, published FROM posts ORDER BY published, id");
    int step = SQLITE_ROW;
    while ((step = list.step()) == SQLITE_ROW)
        posts.append({list.integer(0), PostHistory{.id = list.text(1),
                                                   .kind = list.text(2),
                                                   .isTrial = list.integer(3) != 0,
                                                   .published = list.integer(4),
                                                   .samples = {}}});
    if (step != SQLITE_DONE)
        return failed();
    Statement samples(m_db, "SELECT time, views, likes, comments, reach, saves, shares, skip_rate "
                            "FROM samples WHERE post = ?1 AND time >= ?2 ORDER BY time");
    for (const auto& [row, post] : posts) {
        samples.reset();
        samples.bind(1, row);
        samples.bind(2, since);
        while ((step = samples.step()) == SQLITE_ROW)
            visitor.sample(post, sampleFrom(samples, 0));
        if (step != SQLITE_DONE)
            return failed();
    }
    Statement counts(m_db, "SELECT time, count FROM followers WHERE time >= ?1 ORDER BY time");
    counts.bind(1, since);
    while ((step = counts.step()) == SQLITE_ROW)
        visitor.follower({counts.integer(0), counts.integer(1)});
    if (step != SQLITE_DONE)
        return failed();
    return exec("COMMIT", problem);
}

QList<PostHistory> History::posts(qint64 since) const
{
    QList<PostHistory> found;
    // One read transaction (or the caller's): a writer meanwhile cannot tear the answer in two.
    const bool own = sqlite3_get_autocommit(m_db);
    if (own)
        exec("BEGIN");
    Statement list(m_db, "SELECT id, media_id, kind, trial, published FROM posts ORDER BY published, id");
    QHash<qint64, qsizetype> byRow;
    while (list.step() == SQLITE_ROW) {
        byRow.insert(list.integer(0), found.size());
        found.append(PostHistory{.id = list.text(1),
                                 .kind = list.text(2),
                                 .isTrial = list.integer(3) != 0,
                                 .published = list.integer(4),
                                 .samples = {}});
    }
    Statement samples(m_db, "SELECT post, time, views, likes, comments, reach, saves, shares, skip_rate "
                            "FROM samples WHERE time >= ?1 ORDER BY post, time");
    samples.bind(1, since);
    while (samples.step() == SQLITE_ROW) {
        const auto index = byRow.constFind(samples.integer(0));
        if (index == byRow.constEnd())
            continue;
        found[*index].samples.append(sampleFrom(samples, 1));
    }
    if (own)
        exec("COMMIT");
    return found;
}

QList<FollowerSample> History::followers(qint64 since) const
{
    QList<FollowerSample> found;
    Statement query(m_db, "SELECT time, count FROM followers WHERE time >= ?1 ORDER BY time");
    query.bind(1, since);
    while (query.step() == SQLITE_ROW)
        found.append({query.integer(0), query.integer(1)});
    return found;
}

QList<double> History::announced(const QString& post) const
{
    QList<double> found;
    Statement query(m_db, "SELECT threshold FROM announced JOIN posts ON posts.id = announced.post "
                          "WHERE media_id = ?1 ORDER BY threshold");
    query.bind(1, post);
    while (query.step() == SQLITE_ROW)
        found.append(query.optionalReal(0).value_or(0));
    return found;
}

bool History::markAnnounced(const QString& post, double threshold)
{
    Statement mark(m_db, "INSERT OR IGNORE INTO announced(post, threshold) "
                         "SELECT id, ?2 FROM posts WHERE media_id = ?1");
    mark.bind(1, post);
    mark.bind(2, std::optional(threshold));
    return mark.step() == SQLITE_DONE;
}
