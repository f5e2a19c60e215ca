#include "graph/Post.h"

#include <QHashFunctions>

namespace {

// An optional counts with its presence, so none and a value that hashes to the seed differ.
template <typename T> size_t hashOptional(const std::optional<T>& value)
{
    return value ? qHashMulti(0, true, *value) : qHashMulti(0, false);
}

template <typename T>
void insertIfPresent(QJsonObject& object, const char* key, const std::optional<T>& value)
{
    if (value)
        object.insert(QLatin1String(key), *value);
}

} // namespace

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
    return qHashMulti(seed, post.id, post.caption, post.mediaType, hashOptional(post.thumbURL),
                      hashOptional(post.permalink), post.timestamp, post.likes, post.comments,
                      hashOptional(post.views), hashOptional(post.reach), hashOptional(post.saves),
                      hashOptional(post.shares), hashOptional(post.skipRate), post.isTrial,
                      hashOptional(post.demoHue));
}
