#pragma once

#include <QJsonObject>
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

// One GET; the decoded object, or APIError / TransportError.
QCoro::Task<QJsonObject> get(QString address, Parameters parameters);
// A probe whose failure is expected: none and one "FAIL " log line instead of an error.
QCoro::Task<std::optional<QJsonObject>> attempt(QString label, QString address, Parameters parameters);

} // namespace InstagramAPI
