#include "model/Post.h"

#include <QHashFunctions>

namespace {

constexpr qint64 kReferenceDateMsecs = 978307200000; // 2001-01-01T00:00:00Z

template <typename T>
size_t combineOptional(QtPrivate::QHashCombine& combine, size_t seed, const std::optional<T>& value)
{
    seed = combine(seed, value.has_value());
    return value ? combine(seed, *value) : seed;
}

template <typename T>
void insertIfPresent(QJsonObject& object, const char* key, const std::optional<T>& value)
{
    if (value)
        object.insert(QLatin1String(key), *value);
}

} // namespace

double secondsSinceReferenceDate(const QDateTime& time)
{
    return double(time.toMSecsSinceEpoch() - kReferenceDateMsecs) / 1000.0;
}

QJsonObject Post::toJson() const
{
    QJsonObject object{
        {QStringLiteral("id"), id},
        {QStringLiteral("caption"), caption},
        {QStringLiteral("mediaType"), mediaType},
        {QStringLiteral("timestamp"), secondsSinceReferenceDate(timestamp)},
        {QStringLiteral("likes"), likes},
        {QStringLiteral("comments"), comments},
        {QStringLiteral("isTrial"), isTrial},
    };
    if (thumbURL)
        object.insert(QStringLiteral("thumbURL"), thumbURL->toString(QUrl::FullyEncoded));
    if (permalink)
        object.insert(QStringLiteral("permalink"), permalink->toString(QUrl::FullyEncoded));
    insertIfPresent(object, "views", views);
    insertIfPresent(object, "reach", reach);
    insertIfPresent(object, "saves", saves);
    insertIfPresent(object, "shares", shares);
    insertIfPresent(object, "skipRate", skipRate);
    insertIfPresent(object, "demoHue", demoHue);
    return object;
}

size_t qHash(const Post& post, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, post.id);
    seed = combine(seed, post.caption);
    seed = combine(seed, post.mediaType);
    seed = combineOptional(combine, seed, post.thumbURL);
    seed = combineOptional(combine, seed, post.permalink);
    seed = combine(seed, post.timestamp);
    seed = combine(seed, post.likes);
    seed = combine(seed, post.comments);
    seed = combineOptional(combine, seed, post.views);
    seed = combineOptional(combine, seed, post.reach);
    seed = combineOptional(combine, seed, post.saves);
    seed = combineOptional(combine, seed, post.shares);
    seed = combineOptional(combine, seed, post.skipRate);
    seed = combine(seed, post.isTrial);
    return combineOptional(combine, seed, post.demoHue);
}
