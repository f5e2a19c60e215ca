#pragma once

#include "graph/Demo.h"
#include "graph/Post.h"

#include <QList>

#include <optional>

namespace TestSupport {

// A post with just the numbers that decide where and how it shows.
inline Post post(const QString& id, qint64 likes, std::optional<qint64> views = std::nullopt,
                 bool isTrial = false)
{
    Post p;
    p.id = id;
    p.likes = likes;
    p.views = views;
    p.isTrial = isTrial;
    return p;
}

// `count` posts cut from the demo posts, each with its own id: a recent-posts list of any length.
inline QList<Post> manyPosts(qsizetype count)
{
    const QList<Post> demo = Demo::posts();
    QList<Post> posts;
    for (qsizetype i = 0; i < count; ++i) {
        Post post = demo[i % demo.size()];
        post.id = QStringLiteral("many%1").arg(i);
        posts.append(post);
    }
    return posts;
}

} // namespace TestSupport
