#pragma once

#include "graph/IGAccount.h"
#include "graph/Post.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

class QDateTime;

// The request layer under InstagramAPI: only the client's own operations and their tests use it.
// Coroutines take their arguments by value: references would dangle across a suspension.
namespace InstagramAPI {

using Parameters = QMap<QString, QString>;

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

// The readers of answers, apart from the network so that tests and fuzzers reach them directly.
// The decoded object of an answer with this status and body: APIError for an error member (its
// message with the request's secrets hidden) or a status of 400 or more.
QJsonObject readAnswer(int status, const QByteArray& body, const Parameters& parameters);
// The media list's first `limit` items: APIError unless "data" is an array of objects only, of
// which at least one is a post (see postFrom) when there are any.
QList<QJsonObject> mediaItemsIn(const QJsonObject& answer, int limit);
// One media item as a post, numbers from insights not yet in; none without a non-empty text "id".
std::optional<Post> postFrom(const QJsonObject& item, const QDateTime& now);
// The metrics of one insights answer, and the post's insight fields from them.
QHash<QString, double> readInsights(const QJsonObject& answer);
void applyInsights(Post& post, const QHash<QString, double>& insights);
std::optional<qint64> followersIn(const QJsonObject& answer);
// The reason in a token check's answer when it is an error about the token itself, with the
// request's secrets hidden; none for any other answer.
std::optional<QString> tokenRefusalIn(int status, const QByteArray& body, const Parameters& parameters);
// The token of a renewal answer; APIError when there is none or it is blank.
QString renewedTokenIn(const QJsonObject& answer);
// Account resolution: the account of the first page with a linked Instagram account, the ids a
// token's debug answer grants (then the remembered one), the account of a Facebook /me answer.
std::optional<IGAccount> linkedAccountIn(const QJsonObject& pagesAnswer, const QString& root,
                                         const QString& token);
QStringList candidateIDs(const std::optional<QJsonObject>& debugAnswer,
                         const std::optional<QString>& remembered = std::nullopt);
std::optional<IGAccount> facebookMeAccountIn(const QJsonObject& answer, const QString& root,
                                             const QString& token);

// One GET; the decoded object, or APIError / TransportError.
QCoro::Task<QJsonObject> get(QString address, Parameters parameters);

// How a run of probes went, so that a search that found nothing can say why.
struct ProbeOutcomes {
    int answered = 0;          // the server answered, with an object or with an error
    int unanswered = 0;        // no answer: no network, host unreachable, time-out
    int tokenRefusals = 0;     // answers refusing the token (OAuth errors)
    bool tokenExpired = false; // one of them said the token had run out
    bool rateLimited = false;
    QString lastUnanswered; // the transport's own words for the last of those
};
// A probe whose failure is expected: none and one "FAIL " log line instead of an error. Counted
// in `outcomes` when given.
QCoro::Task<std::optional<QJsonObject>> attempt(QString label, QString address, Parameters parameters,
                                                ProbeOutcomes* outcomes = nullptr);

} // namespace InstagramAPI
