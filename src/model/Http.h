#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

class QNetworkAccessManager;

// The one HTTP client of the process: the Graph API and the thumbnail downloads share it.
namespace Http {

// Created on first use on the main thread: 60-second transfer timeout, redirects only to
// same-or-safer schemes.
QNetworkAccessManager& network();

struct Response {
    int status = 0; // the HTTP status code
    QByteArray body;
};

// One GET, whole body. Throws TransportError when no HTTP response arrives (no connection,
// time-out, invalid URL) or when the body grows past maxBytes.
QCoro::Task<Response> get(QUrl url, qint64 maxBytes);

// Hides the values of "access_token" and "input_token" in any text that may hold a URL.
QString redactSecrets(QString text);

} // namespace Http
