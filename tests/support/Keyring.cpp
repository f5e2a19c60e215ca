#include "support/Keyring.h"

#include "desktop/Keychain.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSemaphore>
#include <QStringList>
#include <QTest>

#include <atomic>
#include <csignal>

namespace TestSupport {

namespace {

const QStringList kItem{QStringLiteral("server"), QStringLiteral("Tallywick"), QStringLiteral("user"),
                        QStringLiteral("instagram-token")};

QByteArray run(const QStringList& arguments, const QByteArray& input = {})
{
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"), arguments);
    tool.write(input);
    tool.closeWriteChannel();
    if (!tool.waitForFinished(10'000) || tool.exitStatus() != QProcess::NormalExit)
        qFatal("secret-tool did not finish");
    return tool.exitCode() == 0 ? tool.readAllStandardOutput() : QByteArray();
}

} // namespace

bool plantKeyringItem(const QByteArray& secret, const QString& type)
{
    QStringList arguments{QStringLiteral("store"), QStringLiteral("--label=planted")};
    arguments += kItem;
    if (!type.isEmpty())
        arguments += {QStringLiteral("type"), type};
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"), arguments);
    tool.write(secret);
    tool.closeWriteChannel();
    return tool.waitForFinished(10'000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

QByteArray lookUpKeyringItem()
{
    return run(QStringList{QStringLiteral("lookup")} + kItem);
}

int keyringItemCount()
{
    int items = 0;
    const QByteArray listing = run({QStringLiteral("search"), QStringLiteral("--all"),
                                    QStringLiteral("server"), QStringLiteral("Tallywick")});
    for (const QByteArray& line : listing.split('\n'))
        items += line.startsWith('[') ? 1 : 0;
    return items;
}

bool lockKeyring()
{
    QProcess lock;
    lock.start(QStringLiteral("dbus-send"),
               {QStringLiteral("--session"), QStringLiteral("--dest=org.freedesktop.secrets"),
                QStringLiteral("--print-reply"), QStringLiteral("/org/freedesktop/secrets"),
                QStringLiteral("org.freedesktop.Secret.Service.Lock"),
                QStringLiteral("array:objpath:/org/freedesktop/secrets/collection/login")});
    return lock.waitForFinished(10'000) && lock.exitStatus() == QProcess::NormalExit && lock.exitCode() == 0;
}

namespace {

const QString kService = QStringLiteral("org.freedesktop.secrets");

// The process that owns the Secret Service's name on this suite's private bus; 0 when none does.
qint64 keyringDaemon()
{
    const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(kService);
    return pid.isValid() && pid.value() > 1 ? pid.value() : 0;
}

} // namespace

bool endKeyringDaemon()
{
    const qint64 pid = keyringDaemon();
    if (pid == 0 || ::kill(pid_t(pid), SIGTERM) != 0)
        return false;
    // Its name is free once it has gone (a process may linger as a zombie where nothing reaps it).
    return QTest::qWaitFor([] { return keyringDaemon() == 0; }, 10'000);
}

bool startKeyringDaemon()
{
    const qint64 before = keyringDaemon();
    QProcess daemon;
    daemon.start(
        QStringLiteral("gnome-keyring-daemon"),
        {QStringLiteral("--replace"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
    daemon.write("\n"); // the keyring's empty password
    daemon.closeWriteChannel();
    if (!daemon.waitForFinished(10'000) || daemon.exitStatus() != QProcess::NormalExit ||
        daemon.exitCode() != 0)
        return false;
    return QTest::qWaitFor(
        [before] {
            const qint64 now = keyringDaemon();
            return now != 0 && now != before;
        },
        10'000);
}

StoppedKeyring::StoppedKeyring()
{
    // The daemon this suite's private bus started, found by the name it owns: no other process.
    const QDBusReply<uint> pid =
        QDBusConnection::sessionBus().interface()->servicePid(QStringLiteral("org.freedesktop.secrets"));
    if (!pid.isValid() || pid.value() <= 1 || ::kill(pid_t(pid.value()), SIGSTOP) != 0)
        return;
    m_pid = pid.value();
    // The signal only asks: each thread stops when it next gets to run, and until then one may
    // still answer a call.
    const QString tasks = QStringLiteral("/proc/%1/task").arg(m_pid);
    const auto allStopped = [&tasks] {
        for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile stat(tasks + u'/' + task + QStringLiteral("/stat"));
            if (!stat.open(QIODevice::ReadOnly))
                continue; // the thread has ended
            const QByteArray line = stat.readAll();
            const qsizetype state = line.lastIndexOf(") ") + 2;
            if (state < 2 || state >= line.size() || line.at(state) != 'T')
                return false;
        }
        return true;
    };
    if (!QTest::qWaitFor(allStopped, 10'000))
        qWarning("the keyring daemon did not stop");
}

StoppedKeyring::~StoppedKeyring()
{
    if (m_pid > 0)
        ::kill(pid_t(m_pid), SIGCONT);
}

struct KeyringHold::State {
    std::atomic<bool> armed = false;
    std::atomic<bool> holding = false;
    QSemaphore released;
};

KeyringHold::KeyringHold()
    : m_state(std::make_shared<State>())
{
    // The hook owns the state too: the held call may wake after this object has gone.
    Keychain::setCallHook([state = m_state] {
        if (!state->armed.exchange(false))
            return;
        state->holding = true;
        state->released.acquire();
        state->holding = false;
    });
}

KeyringHold::~KeyringHold()
{
    Keychain::setCallHook({});
    release();
}

void KeyringHold::arm()
{
    m_state->armed = true;
}

bool KeyringHold::isHeld() const
{
    return m_state->holding;
}

void KeyringHold::release()
{
    m_state->released.release();
}

} // namespace TestSupport
