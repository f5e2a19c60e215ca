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
    explicit APIError(QString text)
        : TextError(text)
        , message(std::move(text))
    {
    }

    QString message;
};

// The network itself failed (no connection, time-out, a body too large, an address that is no URL).
// The description never carries a token.
struct TransportError : TextError {
    explicit TransportError(QString text)
        : TextError(text)
        , description(std::move(text))
    {
    }

    QString description;
};
