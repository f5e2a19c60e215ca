#pragma once

#include "model/IGAccount.h"
#include "model/Post.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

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
QCoro::Task<std::optional<qint64>> followers(IGAccount account);
QCoro::Task<QString> refreshToken(QString token);

} // namespace InstagramAPI
