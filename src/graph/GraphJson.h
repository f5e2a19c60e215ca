#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cmath>
#include <optional>

// Typed reads of JSON from outside (Graph API answers, the snapshot file): a member of another
// type counts as absent.
namespace GraphJson {

inline std::optional<QString> text(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

// An array whose elements are all objects; anything else, even one stray element, gives none.
inline QList<QJsonObject> objects(const QJsonValue& value)
{
    QList<QJsonObject> result;
    for (const QJsonValue element : value.toArray()) {
        if (!element.isObject())
            return {};
        result.append(element.toObject());
    }
    return result;
}

// An array whose elements are all text.
inline QStringList texts(const QJsonValue& value)
{
    QStringList result;
    for (const QJsonValue element : value.toArray()) {
        if (!element.isString())
            return {};
        result.append(element.toString());
    }
    return result;
}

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

} // namespace GraphJson
