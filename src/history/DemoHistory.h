#pragma once

#include "history/History.h"

#include <QList>

// A made-up history for the demo posts, the same for the same posts and moment: each post's
// number rising to what it shows now, two dozen earlier posts before them, and a follower count
// that grows over three months.
namespace DemoHistory {

History::Contents contents(const QList<Post>& posts, qint64 now);

} // namespace DemoHistory
