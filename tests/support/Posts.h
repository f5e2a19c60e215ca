#pragma once

#include "model/Post.h"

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

} // namespace TestSupport
