#pragma once

#include "model/IGAccount.h"
#include "model/Post.h"

#include <QHash>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// The Instagram and Facebook Graph API client. Coroutines take their arguments by value:
// references would dangle across a suspension.
namespace InstagramAPI {

using Insights = QHash<QString, double>; // metric name -> value

QCoro::Task<IGAccount> resolveAccount(QString token);
QCoro::Task<QList<Post>> recentPosts(IGAccount account, int limit);
QCoro::Task<Insights> insights(QString base, QString mediaID, QString token, bool reel);
// One insights request chain per post, all in flight at once; each result lands on its own post.
QCoro::Task<QList<Post>> withInsights(IGAccount account, QList<Post> posts);
QCoro::Task<std::optional<qint64>> followers(IGAccount account);
QCoro::Task<QString> refreshToken(QString token);

} // namespace InstagramAPI
