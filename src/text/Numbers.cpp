#include "text/Numbers.h"

#include "text/Formatters.h"

#include <charconv>
#include <cmath>

namespace {

// No locale writes a count under a thousand in compact form, and the significant digits that
// make "1.0K" would make "3.0" of a 3.
bool compacted(qint64 value)
{
    return value >= 1000 || value <= -1000;
}

} // namespace

QString fixedPoint(double value, int decimals)
{
    char buffer[400]; // the longest double written out in full
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString plainCompact(qint64 value)
{
    const double x = double(value);
    const double magnitude = std::fabs(x);
    if (magnitude >= 1'000'000)
        return fixedPoint(x / 1'000'000, value >= 10'000'000 ? 0 : 1) + u'M';
    if (magnitude >= 10'000)
        return fixedPoint(x / 1'000, 0) + u'K';
    if (magnitude >= 1'000)
        return fixedPoint(x / 1'000, 1) + u'K';
    return QString::number(value);
}

QString compact(qint64 value)
{
    const Formatters::Set& formats = Formatters::current();
    if (formats.english)
        return plainCompact(value);
    const QString text = Formatters::format(compacted(value) ? formats.compact : formats.whole, value);
    return text.isEmpty() ? plainCompact(value) : text;
}

QString signedCompact(qint64 change)
{
    if (change == 0)
        return QStringLiteral("±0");
    const Formatters::Set& formats = Formatters::current();
    if (formats.english)
        return change > 0 ? u'+' + plainCompact(change) : plainCompact(change);
    const QString text =
        Formatters::format(compacted(change) ? formats.signedCompact : formats.signedWhole, change);
    return text.isEmpty() ? plainCompact(change) : text;
}

QString percent(double value)
{
    const Formatters::Set& formats = Formatters::current();
    if (!formats.english) {
        const QString text = Formatters::format(formats.percent, value);
        if (!text.isEmpty())
            return text;
    }
    return fixedPoint(value, 0) + u'%';
}
