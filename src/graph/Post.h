#pragma once

#include "base/ReferenceDate.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QUrl>

#include <optional>

// One Instagram media item with the numbers the panel shows for it.
struct Post {
    QString id{};
    QString caption{};
    QString mediaType{};
    std::optional<QUrl> thumbURL{};
    std::optional<QUrl> permalink{};
    QDateTime timestamp{};
    qint64 likes = 0;
    qint64 comments = 0;
    std::optional<qint64> views{};
    std::optional<qint64> reach{};
    std::optional<qint64> saves{};
    std::optional<qint64> shares{};
    std::optional<double> skipRate{};
    bool isTrial = false;
    std::optional<double> demoHue{};

    bool operator==(const Post&) const = default;

    // The headline number: views when Instagram gave them, likes otherwise.
    qint64 headlineCount() const { return views.value_or(likes); }

    // Absent optionals are left out, never written as null.
    QJsonObject toJson() const;
};

size_t qHash(const Post& post, size_t seed = 0) noexcept;

Q_DECLARE_METATYPE(Post)
