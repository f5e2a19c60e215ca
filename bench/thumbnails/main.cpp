// Times Thumbnails::shrink over 40 large JPEGs on the QtConcurrent pool, then vipsthumbnail over the
// same files, and prints both wall times and their ratio.
// Usage: bench_thumbnails [rounds] [picture folder, kept between runs]
#include "thumbnails/Thumbnails.h"

#include "support/TestImages.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Sets both how many files are made and how many outputs checkOutputs demands, so the two cannot
// drift apart.
constexpr int kPictures = 40;

// CPU seconds (user and system) of this process or of its waited-for children.
double cpuSeconds(int who)
{
    rusage usage{};
    // The totals run from the start of the process, so callers read them before and after a pass
    // and subtract.
    getrusage(who, &usage);
    // User and system time are added, seconds and microseconds apart: 1 s 250000 µs and 0 s 500000
    // µs give 1 + 0.75 = 1.75.
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Both in seconds. The CPU time is summed over threads, so it can exceed the wall time.
struct Timing {
    double wall = 0;
    double cpu = 0;
};

// Photo-like content (gradients, texture and grain), so that the entropy decoding costs what a real
// photo costs; flat test patterns decode unrealistically fast.
QByteArray photoLikeJpeg(QSize size, quint32 seed)
{
    QImage image(size, QImage::Format_RGB32);
    // One period of a sine in whole numbers, from 50 at entry 64 to -50 at entry 192; a table
    // spares a sine per pixel.
    std::array<int, 256> wave{};
    for (int i = 0; i < 256; ++i)
        wave[size_t(i)] = int(50 * std::sin(i * 2 * M_PI / 256));
    // The xorshift below never leaves zero, so the + 1 gives seed 0 a state of 1. The same seed
    // always draws the same picture.
    quint32 state = seed * 2654435761u + 1;
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // The low five bits, 0 to 31, become -16 to 15.
            const int grain = int(state & 31) - 16;
            // The mask keeps the index inside the table. At x = 300, y = 50 it is 100 ^ 10 = 110.
            const int texture = wave[size_t(((x / 3) ^ (y / 5)) & 255)];
            // Red rises from left to right, green from top to bottom, blue has no gradient. The
            // sums can leave the byte range: at x = 5999 of 6000, red reaches 199 + 30 + 15 + 25 =
            // 269 and is cut to 255.
            line[x] = qRgb(std::clamp(x * 200 / size.width() + 30 + grain + texture / 2, 0, 255),
                           std::clamp(y * 200 / size.height() + 30 + grain, 0, 255),
                           std::clamp(128 + texture + grain, 0, 255));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.write(image);
    return bytes;
}

QString pictureName(int i)
{
    // Padded to two digits (7 gives photo07.jpg), so that sorting by name is sorting by number.
    return QStringLiteral("photo%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
}

// Generates the pictures that are not in the folder yet.
QStringList generatePictures(const QString& folder)
{
    std::vector<int> indices(kPictures);
    for (int i = 0; i < kPictures; ++i)
        indices[size_t(i)] = i;
    // Returns only when all pictures are done, so the list below names finished files.
    QtConcurrent::blockingMap(indices, [&folder](int i) {
        QFile file(folder + u'/' + pictureName(i));
        // The name alone decides. After a change to the generator, a kept folder must be emptied
        // for the change to show.
        if (file.exists())
            return;
        // Odd numbers are landscape and even ones portrait, 20 of each.
        const QSize size = i % 2 ? QSize(6000, 4000) : QSize(4000, 5000);
        QByteArray jpeg = photoLikeJpeg(size, quint32(i));
        // EXIF orientation 6 means the picture is shown turned by a quarter, so one file in the
        // set has its sides swapped for display.
        if (i == 0)
            jpeg = TestSupport::withExifOrientation(jpeg, 6);
        file.open(QIODevice::WriteOnly);
        file.write(jpeg);
    });
    QStringList files;
    for (int i = 0; i < kPictures; ++i)
        files << folder + u'/' + pictureName(i);
    return files;
}

// Reads, shrinks and writes every picture, as the cache does with a download.
Timing timeOurs(const QStringList& files, const QString& output)
{
    // RUSAGE_SELF counts all threads of the process, the pool's included.
    const double cpuBefore = cpuSeconds(RUSAGE_SELF);
    QElapsedTimer timer;
    timer.start();
    // Reading and writing are inside the timed part because vipsthumbnail does both too. Each call
    // writes a file name of its own, so the threads need no lock.
    QtConcurrent::blockingMap(files, [&output](const QString& path) {
        QFile in(path);
        in.open(QIODevice::ReadOnly);
        const std::optional<QByteArray> jpeg = Thumbnails::shrink(in.readAll());
        // A picture that was skipped would shorten the time, so one failure ends the benchmark.
        if (!jpeg)
            qFatal("shrink failed for %s", qPrintable(path));
        QFile out(output + u'/' + QFileInfo(path).fileName());
        out.open(QIODevice::WriteOnly);
        out.write(*jpeg);
    });
    return {timer.nsecsElapsed() / 1e9, cpuSeconds(RUSAGE_SELF) - cpuBefore};
}

Timing timeVips(const QStringList& files, const QString& output)
{
    const double cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
    QProcess vips;
    vips.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer timer;
    // Started before the process, so the launch of vipsthumbnail counts in its wall time.
    timer.start();
    // One process takes all the files. No shell sees the arguments, so the > needs no quoting;
    // vipsthumbnail puts each input's base name in place of %s.
    vips.start(QStringLiteral("vipsthumbnail"),
               QStringList{QStringLiteral("-s"), QStringLiteral("360x360>"), QStringLiteral("-o"),
                           output + QStringLiteral("/%s.jpg[Q=85]")} +
                   files);
    // At most ten minutes. The wait also matters for the CPU figure: a child's time joins
    // RUSAGE_CHILDREN only once it has been waited for.
    if (!vips.waitForFinished(600'000) || vips.exitCode() != 0)
        qFatal("vipsthumbnail failed");
    return {timer.nsecsElapsed() / 1e9, cpuSeconds(RUSAGE_CHILDREN) - cpuBefore};
}

// Every output is there and no side is over 360.
void checkOutputs(const QString& output)
{
    const QStringList names = QDir(output).entryList(QDir::Files);
    if (names.size() != kPictures)
        qFatal("%lld outputs in %s", qlonglong(names.size()), qPrintable(output));
    for (const QString& name : names) {
        // The size comes from the image header, without decoding the pixels.
        QImageReader reader(output + u'/' + name);
        const QSize size = reader.size();
        // The longer side must be exactly 360: 6000x4000 becomes 360x240 and 4000x5000 becomes
        // 288x360. A file that cannot be read has no valid size and fails here too.
        if (std::max(size.width(), size.height()) != 360)
            qFatal("%s is %dx%d", qPrintable(name), size.width(), size.height());
    }
}

// The machine is shared: the load shows how much of the second core the pool could have had.
QByteArray loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray("unknown");
}

double median(std::vector<Timing> timings, double Timing::*field)
{
    std::vector<double> values;
    for (const Timing& timing : timings)
        values.push_back(timing.*field);
    std::sort(values.begin(), values.end());
    // With an even count this is the upper of the two middle values: of 4 rounds, the third
    // smallest. The list must not be empty, which main ensures by running at least one round.
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number reads as 0 and is raised to 1 round.
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;

    QTemporaryDir work;
    if (!work.isValid())
        qFatal("no temporary folder");
    // Without a folder argument the pictures live in the temporary folder and go with it when main
    // returns.
    const QString input = argc > 2 ? QDir(QString::fromLocal8Bit(argv[2])).absolutePath()
                                   : work.filePath(QStringLiteral("input"));
    QDir().mkpath(input);
    std::printf("%d pictures (4000x5000 and 6000x4000) in %s ...\n", kPictures, qPrintable(input));
    std::fflush(stdout);
    const QStringList files = generatePictures(input);
    qint64 totalBytes = 0;
    for (const QString& file : files)
        totalBytes += QFileInfo(file).size();
    std::printf("%.1f MB of JPEG, %d threads in the pool, %d rounds\n", totalBytes / 1e6,
                QThreadPool::globalInstance()->maxThreadCount(), rounds);

    std::printf("load average before: %s\n", loadAverage().constData());

    // One untimed pass each first, so that neither pays for cold caches; then the order alternates.
    auto outputFolder = [&work](const QString& name) {
        const QString folder = work.filePath(name);
        // Emptied before every pass, so that checkOutputs cannot count files of an earlier one.
        // This runs while the arguments are evaluated, before either timer starts.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        return folder;
    };
    timeOurs(files, outputFolder(QStringLiteral("ours")));
    timeVips(files, outputFolder(QStringLiteral("vips")));
    checkOutputs(work.filePath(QStringLiteral("ours")));
    checkOutputs(work.filePath(QStringLiteral("vips")));

    std::vector<Timing> ours;
    std::vector<Timing> vips;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            ours.push_back(timeOurs(files, outputFolder(QStringLiteral("ours"))));
            vips.push_back(timeVips(files, outputFolder(QStringLiteral("vips"))));
        } else {
            vips.push_back(timeVips(files, outputFolder(QStringLiteral("vips"))));
            ours.push_back(timeOurs(files, outputFolder(QStringLiteral("ours"))));
        }
        std::printf("round %d: ours %.3f s (CPU %.2f s), vipsthumbnail %.3f s (CPU %.2f s)\n", round + 1,
                    ours.back().wall, ours.back().cpu, vips.back().wall, vips.back().cpu);
        std::fflush(stdout);
    }
    // Each side has its own median, so the ratio compares the medians and not the rounds in pairs.
    // Below 1 ours is faster: 2.0 s against 2.5 s prints 0.80.
    const double oursWall = median(ours, &Timing::wall);
    const double vipsWall = median(vips, &Timing::wall);
    std::printf("median wall time: ours %.3f s, vipsthumbnail %.3f s, ratio ours/vips %.2f\n", oursWall,
                vipsWall, oursWall / vipsWall);
    std::printf("median CPU time:  ours %.2f s, vipsthumbnail %.2f s\n", median(ours, &Timing::cpu),
                median(vips, &Timing::cpu));
    std::printf("load average after: %s\n", loadAverage().constData());
    return 0;
}
