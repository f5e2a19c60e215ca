// bench_idle: the app idle in a tray. Runs in a throwaway tree (tests/support/run-isolated.sh), on
// a private Xvfb, against the in-process fake Graph API's sample account.
#include "AppBench.h"
#include "support/FakeWatcher.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {

// utime + stime of a process, in clock ticks; -1 once it is gone.
long long ticks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command's closing parenthesis: state is the 3rd, utime the 14th.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields.at(11).toLongLong() + fields.at(12).toLongLong() : -1;
}

// VmRSS or VmHWM of a process, in MB.
double memory(qint64 pid, const char* field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// With --smaps <prefix>: the process's memory map at a moment, for reading where the memory goes.
void keepSmaps(const QString& prefix, qint64 pid, const char* moment)
{
    if (prefix.isEmpty())
        return;
    QFile smaps(QStringLiteral("/proc/%1/smaps").arg(pid));
    QFile out(prefix + QLatin1String(moment) + QLatin1String(".smaps"));
    if (smaps.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
        out.write(smaps.readAll());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const bool sni = arguments.contains(QStringLiteral("sni"));
    int seconds = 180;
    for (const QString& argument : arguments.mid(1)) {
        bool number = false;
        const int value = argument.toInt(&number);
        if (number && value > 0)
            seconds = value;
    }
    QString smapsPrefix;
    if (const int at = int(arguments.indexOf(QStringLiteral("--smaps"))); at > 0 && at + 1 < arguments.size())
        smapsPrefix = arguments.at(at + 1);
    AppBench bench("bench_idle", arguments);
    bench.storeToken();

    TestSupport::FakeWatcher watcher(QDBusConnection::sessionBus());
    std::unique_ptr<QProcess> tray;
    if (sni) {
        if (!watcher.start())
            bench.fail("the watcher's name is taken");
    } else {
        if (QStandardPaths::findExecutable(QStringLiteral("trayer")).isEmpty())
            bench.fail("trayer is not installed");
        tray =
            bench.process({"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "24"});
        tray->setProgram(QStringLiteral("trayer"));
        tray->start();
        wait(1500);
    }

    auto app = bench.process();
    app->start();
    if (!app->waitForStarted(10000))
        bench.fail("tallywick did not start");
    const qint64 pid = app->processId();

    // The first refresh: every picture asked for, then nothing more for 5 s.
    QElapsedTimer since;
    since.start();
    FakeGraph& fake = bench.fake();
    qsizetype answered = -1;
    int still = 0;
    while (still < 50 && since.elapsed() < 120000) {
        wait(100);
        const qsizetype now = fake.answered().size();
        still = now == answered && fake.requestCount(QStringLiteral("images")) >= 40 ? still + 1 : 0;
        answered = now;
    }
    if (fake.requestCount(QStringLiteral("images")) < 40)
        bench.fail("the first refresh did not fetch the pictures");
    if (sni && watcher.registrations.isEmpty())
        bench.fail("the item never registered with the watcher");
    const double startResident = memory(pid, "VmRSS:");
    keepSmaps(smapsPrefix, pid, "refreshed");

    const auto idle = [&](int forSeconds) {
        const long long before = ticks(pid);
        wait(forSeconds * 1000);
        return ticks(pid) - before;
    };
    const long long idleTicks = idle(seconds);

    // The panel opened five times, as a keyboard shortcut does: running the command toggles it.
    const auto toggle = [&] {
        auto again = bench.process();
        again->start();
        if (!bench.finish(*again))
            bench.fail("the toggle did not get through");
        wait(1500);
    };
    for (int i = 0; i < 5; ++i) {
        toggle();
        toggle();
    }
    wait(3000);
    const double openedResident = memory(pid, "VmRSS:");
    keepSmaps(smapsPrefix, pid, "opened");
    const double peak = memory(pid, "VmHWM:");
    const long long afterTicks = idle(std::min(seconds, 60));

    std::printf("bench_idle %s, %s\n", sni ? "StatusNotifierItem (a watcher on the bus)" : "XEmbed (trayer)",
                qPrintable(bench.binary()));
    std::printf("idle after the first refresh, panel closed: %lld ticks in %d s (%ld ticks a second)\n",
                idleTicks, seconds, sysconf(_SC_CLK_TCK));
    std::printf("idle after five openings, panel closed: %lld ticks in %d s\n", afterTicks,
                std::min(seconds, 60));
    std::printf("resident after the first refresh: %.1f MB\n", startResident);
    std::printf("resident after the panel opened 5 times: %.1f MB (peak %.1f MB)\n", openedResident, peak);

    app->terminate();
    app->waitForFinished(5000);
    if (tray) {
        tray->terminate();
        tray->waitForFinished(5000);
    }
    return 0;
}
