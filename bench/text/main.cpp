// bench_text [rounds]: the texts one panel frame formats (twelve tiles' counts, badges and skip
// rates; the hero's figures, date and multiple; the summary bar's counts, change and time), in
// English, German, Japanese and Arabic. Prints per locale the first frame (which makes that
// locale's formatters) and the median and minimum of `rounds` frames after it.
#include "text/Ages.h"
#include "text/LocaleText.h"
#include "text/Multiples.h"
#include "text/Numbers.h"
#include "text/SkipRates.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// What a frame asks of the text layer; the total length keeps the work from being left out.
qsizetype oneFrame(const QDateTime& now, qint64 seed)
{
    qsizetype length = 0;
    for (qint64 tile = 0; tile < 12; ++tile) {
        length += compact(seed * 37 + tile * 12'345).size();
        length += Multiples::badge(0.3 * double(tile + 1)).size();
        length += SkipRates::tileText(double(tile) * 7.5).size();
    }
    for (const qint64 figure : {seed + 48'200, seed + 310, seed + 27, seed + 1'204, seed + 88})
        length += compact(figure).size();
    length += SkipRates::percentText(34.6).size();
    length += LocaleText::postDate(now.addDays(-3), now).size();
    length += Multiples::usual(2.34, 6 * 3600).size();
    for (const qint64 figure : {seed + 1'010'000, seed + 48'000, seed + 999'000})
        length += compact(figure).size();
    length += signedCompact(seed - 212).size();
    length += LocaleText::relative(now.addSecs(-300), now).size();
    length += Ages::shortText(6 * 3600).size();
    return length;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 2000;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    qsizetype total = 0;
    for (const char* name : {"en_US", "de_DE", "ja_JP", "ar_EG"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        QElapsedTimer timer;
        timer.start();
        total += oneFrame(now, 0);
        const double first = timer.nsecsElapsed() / 1e3;
        std::vector<double> times;
        times.reserve(size_t(rounds));
        for (int i = 0; i < rounds; ++i) {
            timer.restart();
            total += oneFrame(now, i);
            times.push_back(timer.nsecsElapsed() / 1e3);
        }
        std::sort(times.begin(), times.end());
        std::printf("%s: one frame's texts: first %.0f us, then median %.1f us, min %.1f us over %d\n", name,
                    first, times[times.size() / 2], times.front(), rounds);
    }
    return total > 0 ? 0 : 1;
}
