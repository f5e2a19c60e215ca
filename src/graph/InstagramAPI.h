#pragma once

#include "graph/IGAccount.h"
#include "graph/Post.h"

#include <QHash>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// The Instagram and Facebook Graph API client. Coroutines take their arguments by value:
// references would dangle across a suspension.
namespace InstagramAPI {

using Insights = QHash<QString, double>; // metric name -> value

// The account, and the id that found it when the account ids granted to the token (or the one
// remembered) were tried: the one to pass as `remembered` next time. None when another way found it.
struct Resolution : IGAccount {
    std::optional<QString> learnedID;
};
// `remembered`: the id a sign-in or an earlier resolution found, tried after the granted ones.
QCoro::Task<Resolution> resolveAccount(QString token, std::optional<QString> remembered = std::nullopt);
// The media list, then each post's numbers: mediaList and withNumbers one after the other.
QCoro::Task<QList<Post>> recentPosts(IGAccount account, int limit);
// At most `limit` of the newest posts with their likes and comments, trial reels told apart.
QCoro::Task<QList<Post>> mediaList(IGAccount account, int limit);
// The posts with the numbers their insights give, as far as Instagram answers.
QCoro::Task<QList<Post>> withNumbers(IGAccount account, QList<Post> posts);
QCoro::Task<Insights> insights(QString base, QString mediaID, QString token, bool reel);
// One insights request chain per post, all in flight at once; each result lands on its own post.
QCoro::Task<QList<Post>> withInsights(IGAccount account, QList<Post> posts);
QCoro::Task<std::optional<qint64>> followers(IGAccount account);
QCoro::Task<QString> refreshToken(QString token);
// One /me request (on the Instagram API for its tokens, else on the Facebook API): the Graph API's
// reason when it refuses the token itself; none when it takes it, or cannot be asked, or answers
// with an error that is not about the token.
QCoro::Task<std::optional<QString>> tokenRefusal(QString token);
// Whether a Graph API host setting points at this machine (a fake server of tests, demos and
// benchmarks), so that what it names on this machine is meant to be reached.
bool graphIsLocal();

} // namespace InstagramAPI
