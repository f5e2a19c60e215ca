#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// A failure with a message meant for the user.
struct APIError : std::exception {
    explicit APIError(QString text)
        : message(std::move(text))
        , m_what(message.toUtf8())
    {
    }
    const char* what() const noexcept override { return m_what.constData(); }

    QString message;

private:
    QByteArray m_what;
};

// The network itself failed (no connection, time-out, a body too large, an address that is no URL).
// The description never carries a token.
struct TransportError : std::exception {
    explicit TransportError(QString text)
        : description(std::move(text))
        , m_what(description.toUtf8())
    {
    }
    const char* what() const noexcept override { return m_what.constData(); }

    QString description;

private:
    QByteArray m_what;
};
