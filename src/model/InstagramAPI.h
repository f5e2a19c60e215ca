#pragma once

#include "model/IGAccount.h"
#include "model/Post.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

// The Instagram and Facebook Graph API client. Coroutines take their arguments by value:
// references would dangle across a suspension.
namespace InstagramAPI {

using Parameters = QMap<QString, QString>;
using Insights = QHash<QString, double>; // metric name -> value

// API roots with the version segment, e.g. "https://graph.instagram.com/v24.0".
QString instagramRoot();
QString facebookRoot();
// Hosts without a version segment, from TALLYWICK_INSTAGRAM_GRAPH_URL / TALLYWICK_FACEBOOK_GRAPH_URL.
QString instagramHost();
QString facebookHost();

// root + "/" + each id as one percent-encoded path segment. Empty (so any request to it fails like
// a transport error) when an id cannot be one segment: empty, "." or "..".
QString endpoint(const QString& root, const QStringList& ids);
// An internet date-time such as "2024-05-01T12:30:00Z" or with an offset "+02:00": whole seconds,
// nothing more lenient. In UTC.
std::optional<QDateTime> parseTimestamp(const QString& text);

// One GET; the decoded object, or APIError / TransportError.
QCoro::Task<QJsonObject> get(QString address, Parameters parameters);
// A probe whose failure is expected: none and one "FAIL " log line instead of an error.
QCoro::Task<std::optional<QJsonObject>> attempt(QString label, QString address, Parameters parameters);

// Appends one timestamped line to the diagnostic log. Never fails towards the caller.
void log(const QString& line);
QString logPath();        // absolute path of the diagnostic log
QString logPathForUser(); // the same with the home directory written as "~"

QCoro::Task<IGAccount> resolveAccount(QString token);
QCoro::Task<QList<Post>> recentPosts(IGAccount account, int limit);
QCoro::Task<Insights> insights(QString base, QString mediaID, QString token, bool reel);
// One insights request chain per post, all in flight at once; each result lands on its own post.
QCoro::Task<QList<Post>> withInsights(IGAccount account, QList<Post> posts);
QCoro::Task<std::optional<qint64>> followers(IGAccount account);
QCoro::Task<QString> refreshToken(QString token);

} // namespace InstagramAPI
