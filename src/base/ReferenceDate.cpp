#include "base/ReferenceDate.h"

#include <cmath>

namespace {

constexpr qint64 kReferenceDateMsecs = 978307200000; // 2001-01-01T00:00:00Z

} // namespace

double secondsSinceReferenceDate(const QDateTime& time)
{
    return double(time.toMSecsSinceEpoch() - kReferenceDateMsecs) / 1000.0;
}

std::optional<QDateTime> dateFromReferenceSeconds(double seconds)
{
    constexpr double kLimit = 3.2e11; // about ten thousand years either way
    if (!std::isfinite(seconds) || std::abs(seconds) > kLimit)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(kReferenceDateMsecs + qint64(std::llround(seconds * 1000)),
                                          Qt::UTC);
}
