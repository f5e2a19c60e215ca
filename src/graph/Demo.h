#pragma once

#include "graph/Post.h"

#include <QList>

// Built-in posts shown while no token is stored.
namespace Demo {

// Twelve posts, newest first, dated relative to now: eight posted, four trial reels.
QList<Post> posts();

} // namespace Demo
