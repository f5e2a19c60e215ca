// bench_start: a cold start of the app until its tray label shows the account's number. Runs in a
// throwaway tree (tests/support/run-isolated.sh), on a private Xvfb, against the in-process fake
// Graph API's sample account with no delay, under a StatusNotifierWatcher of its own on the private
// session bus. The label is read from the item's own D-Bus signals and properties, as a host reads
// it. Usage: bench_start [runs] [--binary path]   (default 10 runs of each kind)
#include "AppBench.h"
#include "base/Paths.h"
#include "support/FakeWatcher.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Hears every label change of any item on the bus, from before the item registers.
class LabelListener : public QObject {
    Q_OBJECT
public:
    QElapsedTimer* clock = nullptr;
    QString label;
    double labelMs = -1;

public Q_SLOTS:
    void changed(const QString& newLabel, const QString&)
    {
        if (labelMs < 0 && !newLabel.trimmed().isEmpty()) {
            label = newLabel;
            labelMs = clock->nsecsElapsed() / 1e6;
        }
    }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? -1 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    int runs = 10;
    if (arguments.size() > 1 && arguments.at(1).toInt() > 0)
        runs = arguments.at(1).toInt();
    AppBench bench("bench_start", arguments);
    bench.storeToken();

    QElapsedTimer clock;
    TestSupport::FakeWatcher watcher(QDBusConnection::sessionBus());
    QString item; // the bus name the item registered under
    double registeredMs = -1;
    watcher.onRegistration = [&](const QString& service) {
        // A service name or an object path; in both cases the sender is the item's connection.
        item = service.startsWith(u'/') ? watcher.registrations.last().sender : service;
        registeredMs = clock.nsecsElapsed() / 1e6;
    };
    LabelListener listener;
    listener.clock = &clock;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!watcher.start())
        bench.fail("the watcher's name is taken");
    if (!bus.connect(QString(), QString(), QStringLiteral("org.kde.StatusNotifierItem"),
                     QStringLiteral("XAyatanaNewLabel"), &listener, SLOT(changed(QString, QString))))
        bench.fail("could not listen to the items' labels");

    struct Run {
        double registered = -1, label = -1;
        QString text;
    };
    // One start: until the label shows a number (heard as a signal, or read once the item registers).
    const auto start = [&] {
        listener.label.clear();
        listener.labelMs = -1;
        item.clear();
        registeredMs = -1;
        auto app = bench.process();
        clock.start();
        app->start();
        bool asked = false;
        QDeadlineTimer deadline(30000);
        while (listener.labelMs < 0 && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            if (!asked && !item.isEmpty()) {
                asked = true; // what the label already was when the item registered
                QDBusMessage get = QDBusMessage::createMethodCall(
                    item, QStringLiteral("/StatusNotifierItem"),
                    QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
                get << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("XAyatanaLabel");
                const QDBusReply<QDBusVariant> reply = bus.call(get);
                if (reply.isValid())
                    listener.changed(reply.value().variant().toString(), QString());
            }
        }
        Run run{registeredMs, listener.labelMs, listener.label};
        app->terminate();
        if (!app->waitForFinished(10000))
            app->kill();
        app->waitForFinished(5000);
        if (run.label < 0)
            bench.fail("the label never showed a number");
        return run;
    };

    std::printf("bench_start: %s, %d runs of each kind; the fake answers at once\n",
                qPrintable(bench.binary()), runs);
    for (const bool firstRun : {true, false}) {
        std::vector<double> registered, labelled;
        QString text;
        start(); // untimed: the file cache warm, and for later starts a snapshot to show
        for (int i = 0; i < runs; ++i) {
            // The first run after a sign-in has no snapshot nor pictures yet: the number needs the
            // account's answers.
            if (firstRun)
                QDir(Paths::cacheFolder()).removeRecursively();
            const Run run = start();
            registered.push_back(run.registered);
            labelled.push_back(run.label);
            text = run.text;
        }
        std::printf("%s: item registered median %.1f ms; label \"%s\" median %.1f ms (min %.1f, max %.1f)\n",
                    firstRun ? "first start after the sign-in (no snapshot)"
                             : "a later start (last snapshot)",
                    median(registered), qPrintable(text.trimmed()), median(labelled),
                    *std::min_element(labelled.begin(), labelled.end()),
                    *std::max_element(labelled.begin(), labelled.end()));
    }
    std::printf("target: the number within 300 ms of the start\n");
    return 0;
}

#include "main.moc"
