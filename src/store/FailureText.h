#pragma once

#include <QString>

#include <exception>

// What the user reads when a refresh or a sign-in fails: the failure in the user's terms (no
// network, the sign-in refused, a request limit), and the failure's own words for the log.
namespace FailureText {

// From a failure's own text.
QString fromText(const QString& failure);
// From a failure of the Graph API client, the sign-in or the transport.
QString forError(const std::exception& error);
// The failure's own words, for the diagnostic log.
QString describe(const std::exception& error);

} // namespace FailureText
