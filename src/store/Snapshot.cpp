#include "store/Snapshot.h"

#include "desktop/Clock.h"
#include "desktop/Paths.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

void saveSnapshot(const QString& username, const QList<Post>& posts, std::optional<qint64> followers)
{
    const QString folder = Paths::cacheFolder();
    if (folder.isEmpty())
        return;

    QJsonArray postObjects;
    for (const Post& post : posts)
        postObjects.append(post.toJson());
    QJsonObject snapshot{
        {QStringLiteral("username"), username},
        {QStringLiteral("posts"), postObjects},
        {QStringLiteral("updated"), secondsSinceReferenceDate(Clock::now())},
    };
    // Left out, not null, when the count was not read.
    if (followers)
        snapshot.insert(QStringLiteral("followers"), *followers);

    // A reader sees the old file or the new one, never a mixture.
    QSaveFile file(folder + QStringLiteral("/snapshot.json"));
    if (!file.open(QIODevice::WriteOnly))
        return;
    const QByteArray bytes = QJsonDocument(snapshot).toJson(QJsonDocument::Compact);
    if (file.write(bytes) != bytes.size())
        return; // QSaveFile discards the temporary file
    file.commit();
}
