#include "graph/Demo.h"

#include "base/Clock.h"

#include <QDateTime>

#include <array>

namespace {

struct Entry {
    const char* caption; // UTF-8
    const char* mediaType;
    qint64 base; // the view count every other number derives from
};

constexpr std::array<Entry, 12> kEntries{{
    {"Sunrise long run along the coast", "VIDEO", 48200},
    {"What I eat before a race", "CAROUSEL_ALBUM", 12900},
    {"Marathon week vlog", "VIDEO", 23400},
    {"3 drills that fixed my form", "VIDEO", 91700},
    {"Rest day reset", "IMAGE", 8300},
    {"New PR!! \xF0\x9F\x8F\x81", "VIDEO", 156000}, // U+1F3C1 chequered flag
    {"Packing for race weekend", "CAROUSEL_ALBUM", 14100},
    {"Trying the viral workout", "VIDEO", 31000},
    {"Q&A: how I balance training", "VIDEO", 9800},
    {"Shoe rotation 2026", "CAROUSEL_ALBUM", 27600},
    {"Hill repeats in the rain", "VIDEO", 11200},
    {"Recovery routine", "IMAGE", 19400},
}};

} // namespace

namespace Demo {

QList<Post> posts()
{
    const QDateTime now = Clock::now();
    const QUrl permalink(QStringLiteral("https://www.instagram.com/"));
    QList<Post> posts;
    posts.reserve(qsizetype(kEntries.size()));
    for (int i = 0; i < int(kEntries.size()); ++i) {
        const Entry& entry = kEntries[size_t(i)];
        const qint64 c = entry.base;
        const bool video = qstrcmp(entry.mediaType, "VIDEO") == 0;
        const double ageSeconds = i * 86400 * 1.6 + 3600;
        Post post{
            .id = QStringLiteral("demo%1").arg(i),
            .caption = QString::fromUtf8(entry.caption),
            .mediaType = QString::fromLatin1(entry.mediaType),
            .thumbURL = std::nullopt,
            .permalink = permalink,
            .timestamp = now.addMSecs(-qint64(ageSeconds * 1000)),
            .likes = c / 18,
            .comments = c / 400,
            .views = c,
            .reach = qint64(double(c) * 0.72),
            .saves = c / 90,
            .shares = c / 140,
            .skipRate = video ? std::optional<double>(18 + (7 * i) % 40) : std::nullopt,
            .isTrial = video && i % 2 == 0,
            .demoHue = double(i) / 12,
        };
        posts.append(std::move(post));
    }
    return posts;
}

} // namespace Demo
