#pragma once

#include <QJsonValue>
#include <QVariant>

#include <cmath>
#include <optional>

// Numbers of JSON from outside (Graph API answers, the snapshot file), read so that huge or
// fractional ones give none rather than a wrapped or rounded count.
namespace JsonNumbers {

// A finite number cut towards zero, when the result fits in 64 bits.
inline std::optional<qint64> truncated(double number)
{
    if (!std::isfinite(number))
        return std::nullopt;
    const double whole = std::trunc(number);
    if (whole < -0x1p63 || whole >= 0x1p63)
        return std::nullopt;
    return qint64(whole);
}

// A JSON number with a whole value that fits in 64 bits. Integers the parser kept exact stay exact.
inline std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const QVariant exact = value.toVariant();
    if (exact.typeId() == QMetaType::LongLong)
        return exact.toLongLong();
    const double number = value.toDouble();
    return std::trunc(number) == number ? truncated(number) : std::nullopt;
}

} // namespace JsonNumbers
