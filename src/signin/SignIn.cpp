#include "signin/SignIn.h"

#include "base/Logging.h"
#include "desktop/DesktopServices.h"
#include "graph/APIError.h"

#include <QCoreApplication>
#include <QHash>
#include <QTimer>
#include <QUrlQuery>
#include <QUuid>

#include <coroutine>

namespace {

// The one attempt that a callback goes to.
SignIn* g_waiting = nullptr;

// The fragment is written like a query; a later item replaces an earlier one of that name.
QHash<QString, QString> fragmentItems(const QUrl& callback)
{
    QHash<QString, QString> items;
    const QUrlQuery fragment(callback.fragment(QUrl::FullyEncoded));
    for (const auto& [name, value] : fragment.queryItems(QUrl::FullyDecoded))
        items.insert(name, value);
    return items;
}

} // namespace

// What a suspended start() and its SignIn share. The resumption holds it too, so a SignIn that is
// destroyed while start() waits still ends it, exactly once.
struct SignIn::Pending {
    std::coroutine_handle<> continuation;
    bool settled = false;
    std::optional<QUrl> callback; // none: cancelled
};

// Holds a plain pointer: start() keeps the Pending alive, and a trivially destructible awaiter
// stays clear of GCC 12 destroying co_await temporaries twice.
struct SignIn::Awaiter {
    Pending* pending;

    bool await_ready() const noexcept { return pending->settled; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { pending->continuation = handle; }
    QUrl await_resume() const
    {
        if (!pending->callback)
            throw SignInCancelled();
        return *pending->callback;
    }
};

SignIn::SignIn(QObject* parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(defaultTimeout);
    connect(m_timer, &QTimer::timeout, this, [this] {
        qCInfo(lcSignIn) << "sign-in gave up waiting for the browser";
        cancel();
    });
}

SignIn::~SignIn()
{
    cancel();
}

void SignIn::setTimeout(std::chrono::milliseconds timeout)
{
    m_timer->setInterval(timeout);
}

QCoro::Task<SignIn::Result> SignIn::start()
{
    const QUrl base(service(), QUrl::StrictMode);
    if (base.isEmpty() || !base.isValid() || (base.scheme() != u"https" && base.scheme() != u"http") ||
        base.host().isEmpty()) {
        if (!base.isEmpty())
            qCWarning(lcSignIn) << "the relay URL is not an http(s) URL; web sign-in is off";
        throw APIError(QCoreApplication::translate(
            "SignIn", "Sign-in isn't set up in this build. Paste an access token instead."));
    }

    const QString state = makeState();
    const QUrl login = loginUrl(base, state);

    if (g_waiting)
        g_waiting->cancel();
    auto pending = std::make_shared<Pending>();
    m_pending = pending;
    m_state = state;
    g_waiting = this;
    m_timer->start();

    if (!DesktopServices::openUrl(login)) {
        stopWaiting();
        throw APIError(QCoreApplication::translate("SignIn", "Couldn't open the sign-in window."));
    }

    // From here on nothing touches this object: it may be gone when the callback or the
    // cancellation resumes us.
    const QUrl callback = co_await Awaiter{pending.get()};
    co_return readCallback(callback, state);
}

void SignIn::cancel()
{
    if (m_pending)
        settle(std::nullopt);
}

void SignIn::deliverCallback(const QUrl& url)
{
    if (!g_waiting) {
        // The URL may carry a token: never log it.
        qCInfo(lcSignIn) << "a sign-in callback arrived while no sign-in was waiting; ignored";
        return;
    }
    // Any web page can open a tallywick: link. Only the relay knows the state value, so nothing
    // else, not even an error text, may end the attempt.
    const QString state = fragmentItems(url).value(QStringLiteral("state"));
    if (state.isEmpty() || state != g_waiting->m_state) {
        qCWarning(lcSignIn) << "ignored a sign-in callback whose state does not match";
        return;
    }
    g_waiting->settle(url);
}

void SignIn::settle(std::optional<QUrl> callback)
{
    const std::shared_ptr<Pending> pending = m_pending;
    stopWaiting();
    if (!pending || pending->settled)
        return;
    pending->settled = true;
    pending->callback = std::move(callback);
    // Resume from the event loop, never inside the caller (a socket handler, a destructor).
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [pending] {
            if (std::coroutine_handle<> continuation = std::exchange(pending->continuation, {}))
                continuation.resume();
        },
        Qt::QueuedConnection);
}

void SignIn::stopWaiting()
{
    m_pending.reset();
    m_state.clear();
    m_timer->stop();
    if (g_waiting == this)
        g_waiting = nullptr;
}

QString SignIn::service()
{
    if (qEnvironmentVariableIsSet("TALLYWICK_RELAY_URL"))
        return qEnvironmentVariable("TALLYWICK_RELAY_URL");
    return QStringLiteral(TALLYWICK_RELAY_URL);
}

QString SignIn::makeState()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QUrl SignIn::loginUrl(const QUrl& service, const QString& state)
{
    QUrl url = service;
    // Encoded: decoding would turn an escaped "/" in the relay's path into a separator.
    QString path = url.path(QUrl::FullyEncoded);
    if (!path.endsWith(u'/'))
        path += u'/';
    url.setPath(path + QStringLiteral("login"), QUrl::TolerantMode);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("state"), state);
    url.setQuery(query);
    return url;
}

SignIn::Result SignIn::readCallback(const QUrl& callback, const QString& state)
{
    const QHash<QString, QString> items = fragmentItems(callback);
    // The state first: an error text from anyone but the relay is not shown.
    if (items.isEmpty() || items.value(QStringLiteral("state")) != state || state.isEmpty())
        throw APIError(QCoreApplication::translate("SignIn", "Sign-in didn't match. Please try again."));
    if (const QString error = items.value(QStringLiteral("error")); !error.isEmpty())
        throw APIError(error);
    const QString token = items.value(QStringLiteral("token"));
    if (token.isEmpty())
        throw APIError(QCoreApplication::translate("SignIn", "Sign-in didn't return a token."));

    Result result{token, std::nullopt};
    if (const QString userID = items.value(QStringLiteral("ig_user_id")); !userID.isEmpty())
        result.userID = userID;
    return result;
}
