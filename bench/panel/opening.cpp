// bench_panel_opening [openings] [large|larger]: run it in a throwaway home
// (tests/support/run-isolated.sh), since the panel controller's store reads the keyring.
#include "app/TrayApp.h"
#include "base/Settings.h"
#include "panel/NotchContainer.h"
#include "panel/NotchPanel.h"
#include "panel/PanelController.h"
#include "store/Store.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Lets the window handle its paint events itself and notes when each one has ended.
class FrameClock : public QObject {
public:
    QElapsedTimer clock;
    std::vector<double> frameEnds; // ms since the clock started

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::UpdateRequest && event->type() != QEvent::Expose)
            return false;
        removeEventFilterGuarded(watched);
        const bool handled = watched->event(event);
        frameEnds.push_back(clock.nsecsElapsed() / 1e6);
        watched->installEventFilter(this);
        return handled;
    }

private:
    void removeEventFilterGuarded(QObject* watched) { watched->removeEventFilter(this); }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QByteArray loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray("?");
}

void waitUntil(const std::function<bool()>& done)
{
    QElapsedTimer timeout;
    timeout.start();
    while (!done() && timeout.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!done())
        qFatal("bench_panel_opening: gave up waiting");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    TestSupport::requireIsolatedHome();
    const int openings = argc > 1 ? std::max(3, QByteArray(argv[1]).toInt()) : 40;
    const QByteArray textSize = argc > 2 ? QByteArray(argv[2]) : QByteArray("default");
    if (textSize == "large")
        Settings::setTextSize(Settings::TextSize::large);
    else if (textSize == "larger")
        Settings::setTextSize(Settings::TextSize::larger);

    TrayApp tray;
    // No token in the throwaway keyring: the demo posts.
    waitUntil([&] { return !tray.store().posts().isEmpty(); });

    // Untimed: fonts, icons and the window are made on the first opening.
    tray.panel().toggle();
    waitUntil(
        [&] { return tray.panel().state().expanded() && !tray.panel().window()->content()->isAnimating(); });
    const qreal dpr = tray.panel().window()->devicePixelRatioF();
    const QSize size = tray.panel().window()->size();
    tray.panel().hide();
    waitUntil([&] { return !tray.panel().window()->isVisible(); });

    std::printf("bench_panel_opening: %d openings, offscreen, device pixel ratio %.0f, %s text, panel %dx%d "
                "points\n",
                openings, dpr, textSize.constData(), size.width(), size.height());
    std::printf("load average before: %s\n", loadAverage().constData());

    FrameClock frames;
    int expandingFirstFrames = 0;   // first frames that already show the expansion starting
    std::vector<double> built;      // toggle -> the call returns: content built, window shown
    std::vector<double> firstFrame; // toggle -> end of the first painted frame
    for (int i = 0; i < openings; ++i) {
        QWindow* window = tray.panel().window()->windowHandle();
        frames.frameEnds.clear();
        window->installEventFilter(&frames);
        frames.clock.start();
        tray.panel().toggle();
        built.push_back(frames.clock.nsecsElapsed() / 1e6);
        bool expandedAt = false;
        double expansionStart = -1;
        QObject::connect(&tray.panel().state(), &PanelState::expandedChanged, &frames, [&] {
            if (!expandedAt && tray.panel().state().expanded()) {
                expandedAt = true;
                expansionStart = frames.clock.nsecsElapsed() / 1e6;
            }
        });
        waitUntil([&] {
            return expandedAt && std::any_of(frames.frameEnds.begin(), frames.frameEnds.end(),
                                             [&](double end) { return end > expansionStart; });
        });
        QObject::disconnect(&tray.panel().state(), nullptr, &frames, nullptr);
        window->removeEventFilter(&frames);
        firstFrame.push_back(frames.frameEnds.front());
        if (frames.frameEnds.front() > expansionStart)
            ++expandingFirstFrames;

        tray.panel().hide();
        waitUntil([&] { return !tray.panel().window()->isVisible(); });
    }

    // The one picture of the content that the animation paints, on its own.
    std::vector<double> grab;
    tray.panel().toggle();
    waitUntil(
        [&] { return tray.panel().state().expanded() && !tray.panel().window()->content()->isAnimating(); });
    for (int i = 0; i < openings; ++i) {
        QElapsedTimer clock;
        clock.start();
        const QPixmap picture = tray.panel().window()->content()->content()->grab();
        grab.push_back(clock.nsecsElapsed() / 1e6);
    }
    tray.panel().hide();
    waitUntil([&] { return !tray.panel().window()->isVisible(); });

    // The built panel at rest, repainted whole.
    tray.panel().toggle();
    waitUntil(
        [&] { return tray.panel().state().expanded() && !tray.panel().window()->content()->isAnimating(); });
    std::vector<double> repaint;
    for (int i = 0; i < openings; ++i) {
        QElapsedTimer clock;
        clock.start();
        tray.panel().window()->repaint();
        repaint.push_back(clock.nsecsElapsed() / 1e6);
    }

    std::printf("%-52s %9s %9s %9s\n", "", "median", "min", "max");
    auto row = [](const char* name, const std::vector<double>& values) {
        std::printf("%-52s %7.2f ms %6.2f ms %6.2f ms\n", name, median(values),
                    *std::min_element(values.begin(), values.end()),
                    *std::max_element(values.begin(), values.end()));
    };
    row("toggle -> content built and window shown", built);
    row("toggle -> end of first painted frame", firstFrame);
    row("  of which the grab of the content (alone)", grab);
    row("repaint of the built panel at rest", repaint);
    std::printf("first frames that already include the expansion's grab: %d of %d\n", expandingFirstFrames,
                openings);
    std::printf("target: first painted frame within one 60 Hz frame (16.7 ms)\n");
    std::printf("load average after: %s\n", loadAverage().constData());
    return 0;
}
