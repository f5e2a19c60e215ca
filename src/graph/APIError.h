#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <utility>

// An exception whose text is a QString, kept as UTF-8 too for what().
class TextError : public std::exception {
public:
    const char* what() const noexcept override { return m_what.constData(); }

protected:
    explicit TextError(const QString& text)
        : m_what(text.toUtf8())
    {
    }

private:
    QByteArray m_what;
};

// A failure with a message meant for the user.
struct APIError : TextError {
    // What the Graph API said went wrong, as far as its error codes tell.
    enum class Kind {
        other,
        tokenRefused, // an OAuth error about the token itself: invalid, revoked or expired
        tokenExpired, // the same, and the token is known to have run out
        rateLimited,  // too many calls: HTTP 429 or one of the request-limit codes
        noAccount,    // the token works, but reaches no Instagram account
    };

    explicit APIError(QString text, Kind kind = Kind::other)
        : TextError(text)
        , message(std::move(text))
        , kind(kind)
    {
    }

    QString message;
    Kind kind;
};

// The network itself failed (no connection, time-out, a body too large, an address that is no URL).
// The description never carries a token.
struct TransportError : TextError {
    explicit TransportError(QString text, bool noAnswer = false)
        : TextError(text)
        , description(std::move(text))
        , noAnswer(noAnswer)
    {
    }

    QString description;
    // No answer came: no network, the host unknown or unreachable, the connection refused or
    // broken off, a time-out. Not so for an answer refused here (too large, an address refused).
    bool noAnswer;
};
