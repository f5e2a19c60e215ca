#pragma once

#include "base/JsonNumbers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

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

// Numbers as every reader of outside JSON takes them, the snapshot's too.
using JsonNumbers::truncated;
using JsonNumbers::wholeNumber;

} // namespace GraphJson
