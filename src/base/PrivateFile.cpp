#include "base/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PrivateFile {

namespace {

constexpr mode_t kFileMode = 0600;
constexpr mode_t kFolderMode = 0700;

void say(QString* problem, const QString& text)
{
    if (problem)
        *problem = text;
}

// The reason for the last failed call, in the words of the system.
QString lastError()
{
    return qt_error_string(errno);
}

// Closes on every path out; a close that fails is a failed write, so the writers close by hand.
class Descriptor {
public:
    explicit Descriptor(int fd = -1)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    bool close()
    {
        const int fd = std::exchange(m_fd, -1);
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

int openFile(const QByteArray& path, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::open(path.constData(), flags | O_CLOEXEC | O_NOCTTY, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Every byte or a failure: a short write is how a full disk first shows.
bool writeAll(int fd, const QByteArray& bytes)
{
    const char* next = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        next += written;
        left -= written;
    }
    return true;
}

constexpr char kTemporaryInfix[] = ".tmp-";

QByteArray temporaryName(const QByteArray& target)
{
    return target + kTemporaryInfix + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

// The data and its size on disk before the name changes: otherwise a crash or a full disk can
// leave the new name on an empty file.
bool finish(Descriptor& file, QString* problem)
{
    if (::fsync(file.get()) != 0 || !file.close()) {
        say(problem, lastError());
        return false;
    }
    return true;
}

bool commit(const QByteArray& temporary, const QByteArray& target, QString* problem)
{
    // rename() replaces whatever has the name, a link included, and never follows it.
    if (::rename(temporary.constData(), target.constData()) != 0) {
        say(problem, lastError());
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

#ifdef O_TMPFILE
// A file without a name until it is complete: a kill at any moment leaves nothing behind.
enum class Outcome { done, failed, unsupported };

Outcome writeUnnamed(const QByteArray& folder, const QByteArray& target, const QByteArray& bytes,
                     QString* problem)
{
    Descriptor file(openFile(folder, O_TMPFILE | O_WRONLY, kFileMode));
    if (!file.valid()) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
            return Outcome::unsupported;
        say(problem, lastError());
        return Outcome::failed;
    }
    if (!writeAll(file.get(), bytes) || ::fsync(file.get()) != 0) {
        say(problem, lastError());
        return Outcome::failed;
    }
    const QByteArray handle = "/proc/self/fd/" + QByteArray::number(file.get());
    QByteArray temporary;
    int linked;
    do {
        temporary = temporaryName(target);
        linked = ::linkat(AT_FDCWD, handle.constData(), AT_FDCWD, temporary.constData(), AT_SYMLINK_FOLLOW);
    } while (linked != 0 && errno == EEXIST);
    if (linked != 0)
        return Outcome::unsupported; // no /proc: the named way below works without it
    if (!file.close()) {
        say(problem, lastError());
        ::unlink(temporary.constData());
        return Outcome::failed;
    }
    return commit(temporary, target, problem) ? Outcome::done : Outcome::failed;
}
#endif

bool writeNamed(const QByteArray& target, const QByteArray& bytes, QString* problem)
{
    QByteArray temporary;
    Descriptor file;
    do {
        temporary = temporaryName(target);
        file.reset(openFile(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, kFileMode));
    } while (!file.valid() && errno == EEXIST);
    if (!file.valid()) {
        say(problem, lastError());
        return false;
    }
    if (!writeAll(file.get(), bytes)) {
        say(problem, lastError());
        ::unlink(temporary.constData());
        return false;
    }
    if (!finish(file, problem)) {
        ::unlink(temporary.constData());
        return false;
    }
    return commit(temporary, target, problem);
}

bool createMissing(const QByteArray& path)
{
    struct stat status;
    if (::stat(path.constData(), &status) == 0)
        return S_ISDIR(status.st_mode);
    const qsizetype slash = path.lastIndexOf('/');
    if (slash > 0 && !createMissing(path.left(slash)))
        return false;
    if (::mkdir(path.constData(), kFolderMode) == 0)
        return true;
    return errno == EEXIST && ::stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

std::optional<QString> temporaryTarget(const QString& fileName)
{
    const qsizetype at = fileName.lastIndexOf(QLatin1String(kTemporaryInfix));
    if (at <= 0)
        return std::nullopt;
    const QStringView random = QStringView(fileName).sliced(at + qsizetype(sizeof kTemporaryInfix) - 1);
    // A 64-bit number in base 36 has at most 13 digits.
    const bool base36 =
        !random.isEmpty() && random.size() <= 13 && std::all_of(random.begin(), random.end(), [](QChar c) {
            return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z');
        });
    if (!base36)
        return std::nullopt;
    return fileName.left(at);
}

bool write(const QString& path, const QByteArray& bytes, QString* problem)
{
    const QByteArray target = QFile::encodeName(path);
    if (target.isEmpty() || target.endsWith('/')) {
        say(problem, QStringLiteral("no file name"));
        return false;
    }
#ifdef O_TMPFILE
    switch (writeUnnamed(QFile::encodeName(QFileInfo(path).path()), target, bytes, problem)) {
    case Outcome::done:
        return true;
    case Outcome::failed:
        return false;
    case Outcome::unsupported:
        break;
    }
#endif
    return writeNamed(target, bytes, problem);
}

bool append(const QString& path, const QByteArray& bytes, QString* problem)
{
    // Non-blocking: opening a FIFO for writing waits for a reader otherwise.
    Descriptor file(openFile(QFile::encodeName(path), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK,
                             kFileMode));
    if (!file.valid()) {
        say(problem, lastError());
        return false;
    }
    struct stat status;
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        say(problem, QStringLiteral("not a regular file"));
        return false;
    }
    if ((status.st_mode & 077) != 0 && status.st_uid == ::geteuid())
        ::fchmod(file.get(), status.st_mode & 0700);
    if (!writeAll(file.get(), bytes) || !file.close()) {
        say(problem, lastError());
        return false;
    }
    return true;
}

std::optional<QByteArray> read(const QString& path, qint64 maxBytes, Links links, QString* problem)
{
    maxBytes = std::clamp<qint64>(maxBytes, 0, std::numeric_limits<qsizetype>::max() / 2);
    const int noFollow = links == Links::refuse ? O_NOFOLLOW : 0;
    Descriptor file(openFile(QFile::encodeName(path), O_RDONLY | O_NONBLOCK | noFollow));
    if (!file.valid()) {
        say(problem, lastError());
        return std::nullopt;
    }
    struct stat status;
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        say(problem, QStringLiteral("not a regular file"));
        return std::nullopt;
    }
    const auto tooLarge = [&] {
        say(problem, QStringLiteral("larger than %1 bytes").arg(maxBytes));
        return std::nullopt;
    };
    if (status.st_size > maxBytes)
        return tooLarge();

    // The file may grow while it is read: one byte past the cap is enough to tell.
    QByteArray bytes(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    qint64 filled = 0;
    for (;;) {
        if (filled == bytes.size())
            bytes.resize(qsizetype(std::min<qint64>(maxBytes + 1, bytes.size() * 2 + 4096)));
        const ssize_t got = ::read(file.get(), bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            say(problem, lastError());
            return std::nullopt;
        }
        if (got == 0)
            break;
        filled += got;
        if (filled > maxBytes)
            return tooLarge();
    }
    bytes.truncate(qsizetype(filled));
    return bytes;
}

bool makeFolder(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QDir::cleanPath(path));
    if (folder.isEmpty())
        return false;
    struct stat status;
    if (::lstat(folder.constData(), &status) != 0)
        return createMissing(folder);
    if (S_ISLNK(status.st_mode))
        return ::stat(folder.constData(), &status) == 0 && S_ISDIR(status.st_mode);
    if (!S_ISDIR(status.st_mode))
        return false;
    if ((status.st_mode & 077) != 0 && status.st_uid == ::geteuid())
        ::chmod(folder.constData(), status.st_mode & 0700);
    return true;
}

void tighten(const QString& path)
{
    Descriptor file(openFile(QFile::encodeName(path), O_RDONLY | O_NONBLOCK | O_NOFOLLOW));
    struct stat status;
    if (!file.valid() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return;
    if ((status.st_mode & 077) != 0 && status.st_uid == ::geteuid())
        ::fchmod(file.get(), status.st_mode & 0700);
}

} // namespace PrivateFile
