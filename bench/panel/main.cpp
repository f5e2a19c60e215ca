// bench_panel [rounds] [dpr] [large|larger]: builds the panel for the demo store and paints it off-screen, as
// snapshot mode does, and prints the time of the first (cold) run and the median of the rest.
// bench_panel repaint [rounds] [dpr] [large|larger]: builds the panel once and repaints it `rounds` times;
// under callgrind, --collect-atstart=no --toggle-collect=repaintOnce counts those repaints alone.
#include "graph/Demo.h"
#include "store/Store.h"
#include "views/Animation.h"
#include "views/PanelView.h"
#include "views/Render.h"
#include "views/Theme.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Its own function, so that callgrind can collect exactly the repaints.
[[gnu::noinline]] QImage repaintOnce(QWidget& view, qreal dpr)
{
    return renderWidget(view, dpr);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool repaint = argc > 1 && QByteArray(argv[1]) == "repaint";
    if (repaint) {
        --argc;
        ++argv;
    }
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 50;
    const qreal dpr = argc > 2 ? QString::fromLocal8Bit(argv[2]).toDouble() : 2.0;
    const QByteArray textSize = argc > 3 ? QByteArray(argv[3]) : QByteArray("default");
    if (textSize == "large")
        Theme::setTextSize(Theme::TextSize::large);
    else if (textSize == "larger")
        Theme::setTextSize(Theme::TextSize::larger);

    Store store(/*autoload=*/false);
    store.setPosts(Demo::posts());
    store.setUsername(QStringLiteral("demo"));
    store.setLastUpdated(QDateTime::currentDateTimeUtc());

    QElapsedTimer timer;
    if (repaint) {
        Animations::setInstant(true);
        PanelView view(store);
        view.resize(view.sizeHint());
        timer.start();
        renderWidget(view, dpr);
        const double first = timer.nsecsElapsed() / 1e6;
        std::vector<double> times;
        for (int i = 0; i < rounds; ++i) {
            timer.restart();
            if (repaintOnce(view, dpr).isNull())
                return 1;
            times.push_back(timer.nsecsElapsed() / 1e6);
        }
        std::sort(times.begin(), times.end());
        std::printf(
            "one panel at dpr %.1f, %s text, repainted: first %.2f ms, then median %.2f ms, min %.2f ms "
            "over %d\n",
            dpr, textSize.constData(), first, times[times.size() / 2], times.front(), rounds);
        return 0;
    }
    timer.start();
    renderPanel(store, {}, dpr);
    const double cold = timer.nsecsElapsed() / 1e6;

    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        timer.restart();
        const QImage image = renderPanel(store, {}, dpr);
        times.push_back(timer.nsecsElapsed() / 1e6);
        if (image.isNull())
            return 1;
    }
    std::sort(times.begin(), times.end());
    std::printf("panel at dpr %.1f, %s text: first %.1f ms (fonts, icons, ICU loaded), then median %.2f ms, "
                "min %.2f ms over %d\n",
                dpr, textSize.constData(), cold, times[times.size() / 2], times.front(), rounds);
    return 0;
}
