#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

class QLocalServer;
class QLocalSocket;

// One Tallywick per user. The first start listens on a local socket that only its user can reach;
// a later start hands its request to it and ends. On the wire: one line of UTF-8 JSON each way,
// {"request":"toggle"} or {"request":"callback","url":"tallywick:…"}, answered by {"ok":true}.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        primary,   // this process is the running instance now
        handedOff, // the running instance took the request
        failed,    // an instance answers the socket but did not take the request
        untaken,   // a callback, and no instance to take it: this process is not the instance
        oversized, // a callback longer than any request may be: nothing was tried
    };

    static constexpr qsizetype maxMessageBytes = 16 * 1024;
    static constexpr std::chrono::milliseconds answerTimeout{5000};

    // $XDG_RUNTIME_DIR/tallywick.socket. Without it, the socket goes in a folder of this user's in
    // the temporary folder, made private here; empty (with a warning) when that folder is not
    // private, since another user could then stand in for the instance.
    static QString defaultServerName();

    explicit SingleInstance(QString serverName = defaultServerName(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // Hands the request (a sign-in callback when given, else a panel toggle) to a running instance,
    // or becomes it: a socket left by a crashed instance is replaced. Should listening fail, this
    // process still runs as the instance, just without taking requests. A callback never makes
    // this process the instance: a fresh one has no sign-in waiting for it.
    Claim claim(const std::optional<QUrl>& callbackUrl);
    bool isListening() const;

    struct Request {
        std::optional<QUrl> callbackUrl; // none: toggle the panel
    };
    // One line from the socket; none when it is no request this instance takes.
    static std::optional<Request> parse(const QByteArray& line);
    // The line that asks for it, line break included.
    static QByteArray requestLine(const std::optional<QUrl>& callbackUrl);
    const QString& serverName() const { return m_serverName; }

Q_SIGNALS:
    void toggleRequested();
    void callbackReceived(const QUrl& url);

private:
    enum class HandOff { noInstance, delivered, noAnswer, refused };

    HandOff handOff(const std::optional<QUrl>& callbackUrl) const;
    bool listen();
    void accept();
    void read(QLocalSocket* client);

    QString m_serverName;
    QLocalServer* m_server = nullptr;
};
