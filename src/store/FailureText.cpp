#include "store/FailureText.h"

#include "graph/APIError.h"

#include <QCoreApplication>

namespace FailureText {

QString fromText(const QString& failure)
{
    const QString lower = failure.toLower();
    if (lower.contains(QLatin1String("expired")) || lower.contains(QLatin1String("validating access token")))
        return QCoreApplication::translate("FailureText",
                                           "Your Instagram sign-in has expired. Log in again from Settings.");
    if (lower.contains(QLatin1String("parse")))
        //: %1 is the reason the token could not be read, in Instagram's words.
        return QCoreApplication::translate(
                   "FailureText", "%1 Make sure you copied the whole token, then paste it again in Settings.")
            .arg(failure);
    return failure;
}

QString describe(const std::exception& error)
{
    if (const auto* api = dynamic_cast<const APIError*>(&error))
        return api->message;
    if (const auto* transport = dynamic_cast<const TransportError*>(&error))
        return transport->description;
    return QString::fromUtf8(error.what());
}

QString forError(const std::exception& error)
{
    if (const auto* transport = dynamic_cast<const TransportError*>(&error); transport && transport->noAnswer)
        return QCoreApplication::translate(
            "FailureText",
            "Can't reach Instagram. Check your connection; Tallywick tries again in 15 minutes.");
    const auto* api = dynamic_cast<const APIError*>(&error);
    switch (api ? api->kind : APIError::Kind::other) {
    case APIError::Kind::rateLimited:
        return QCoreApplication::translate(
            "FailureText", "Instagram asked Tallywick to slow down. It tries again in 15 minutes.");
    case APIError::Kind::tokenExpired:
        return QCoreApplication::translate("FailureText",
                                           "Your Instagram sign-in has expired. Log in again from Settings.");
    case APIError::Kind::tokenRefused:
        return QCoreApplication::translate(
            "FailureText", "Instagram no longer accepts your sign-in. Log in again from Settings.");
    case APIError::Kind::noAccount:
    case APIError::Kind::other:
        break;
    }
    return fromText(describe(error));
}

} // namespace FailureText
