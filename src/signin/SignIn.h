#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

class QTimer;

// The sign-in ended without an answer: cancelled, replaced by a newer attempt, or timed out.
// Like a closed sign-in sheet, it is no failure to show.
struct SignInCancelled : std::exception {
    const char* what() const noexcept override { return "sign-in cancelled"; }
};

// One web sign-in through the relay: the default browser opens the relay's login page, and the
// relay ends the flow with a tallywick: URL, which the desktop hands to the running instance and
// that passes on to deliverCallback(). One object per attempt, on the main thread.
class SignIn : public QObject {
    Q_OBJECT
public:
    struct Result {
        QString token;                 // never empty
        std::optional<QString> userID; // never empty when present
    };

    // A browser tab cannot be watched for closing, so a sign-in gives up after this long.
    static constexpr std::chrono::milliseconds defaultTimeout = std::chrono::minutes(10);

    explicit SignIn(QObject* parent = nullptr);
    ~SignIn() override;

    // Opens the login page and waits for the callback. Throws APIError with a message for the user,
    // or SignInCancelled. Starting a sign-in ends any other one still waiting with SignInCancelled.
    QCoro::Task<Result> start();
    // Ends a waiting start() with SignInCancelled; nothing when none waits.
    void cancel();
    void setTimeout(std::chrono::milliseconds timeout);

    // Hands a tallywick: URL to the sign-in that waits; ignored when none does.
    static void deliverCallback(const QUrl& url);

    // The relay's base URL: TALLYWICK_RELAY_URL from the environment when set, else the build's.
    static QString service();
    // A fresh random state: 36 upper-case characters, 8-4-4-4-12.
    static QString makeState();
    // service + "/login", with "state" as the only query item.
    static QUrl loginUrl(const QUrl& service, const QString& state);
    // Reads the callback's fragment; throws APIError when it does not carry a token for this state.
    static Result readCallback(const QUrl& callback, const QString& state);

private:
    struct Pending;
    struct Awaiter;

    void settle(std::optional<QUrl> callback);
    void stopWaiting();

    std::shared_ptr<Pending> m_pending;
    QString m_state; // the state value of the attempt that waits
    QTimer* m_timer = nullptr;
};
