#include "store/AccountTokens.h"

#include "base/Clock.h"
#include "base/DiagnosticLog.h"
#include "base/Settings.h"
#include "desktop/Keychain.h"
#include "graph/InstagramAPI.h"
#include "signin/SignIn.h"
#include "store/FailureText.h"
#include "store/RefreshCycle.h"
#include "store/Store.h"
#include "store/StoredToken.h"

AccountTokens::AccountTokens(Store& store, RefreshCycle& cycle)
    : m_store(store)
    , m_cycle(cycle)
{
}

AccountTokens::~AccountTokens()
{
    // Its sign-in waits inside a run that can no longer show anything.
    cancelSignIn();
}

QCoro::Task<bool> AccountTokens::setToken(QString text)
{
    QPointer<Store> self(&m_store);
    if (text.toUtf8().size() > StoredToken::maxBytes) {
        m_store.setErrorMessage(StoredToken::tooLongMessage());
        co_return false;
    }
    if (text.trimmed().isEmpty())
        co_return co_await signOut();
    // Said at once: a refused token would otherwise only show as the next refresh's failure.
    if (const std::optional<QString> refusal = co_await InstagramAPI::tokenRefusal(text.trimmed())) {
        if (self)
            m_store.setErrorMessage(StoredToken::refusedMessage(*refusal));
        co_return false;
    }
    const StoredToken::Outcome stored = co_await StoredToken::replace(std::move(text));
    if (!self)
        co_return bool(stored);
    if (!stored) {
        m_store.setErrorMessage(stored.problem);
        co_return false;
    }
    m_cycle.tokenReplaced();
    m_cycle.refresh();
    co_return true;
}

QCoro::Task<bool> AccountTokens::signOut()
{
    QPointer<Store> self(&m_store);
    const StoredToken::Outcome removed = co_await StoredToken::signOut();
    if (!self)
        co_return bool(removed);
    // The token still in the keyring is still the account on show: it stays, with the reason.
    if (!removed) {
        m_store.setErrorMessage(removed.problem);
        co_return false;
    }
    m_cycle.tokenReplaced();
    m_cycle.refresh();
    co_return true;
}

QCoro::Task<void> AccountTokens::signIn()
{
    QPointer<Store> self(&m_store);
    m_store.setIsSigningIn(true);

    SignIn attempt;
    m_signIn = &attempt;
    std::optional<SignIn::Result> result;
    std::optional<QString> failure;
    try {
        result = co_await attempt.start();
    } catch (const SignInCancelled&) {
        // Given up by the user or timed out: nothing to report.
    } catch (const std::exception& error) {
        failure = FailureText::describe(error);
    }
    if (!self)
        co_return;
    // A newer attempt may have replaced this one meanwhile; it stays cancellable.
    if (m_signIn == &attempt)
        m_signIn = nullptr;

    if (!result) {
        if (failure)
            m_store.setErrorMessage(*failure);
        m_store.setIsSigningIn(false);
        co_return;
    }

    DiagnosticLog::write(QStringLiteral("sign-in finished; Instagram account id ") +
                         (result->userID ? QStringLiteral("included") : QStringLiteral("missing")));
    const Keychain::Change stored = co_await Keychain::save(result->token);
    if (!self)
        co_return;
    if (!stored) {
        m_store.setErrorMessage(stored.outcome == Keychain::Change::Outcome::notAnswering
                                    ? StoredToken::notAnsweringMessage()
                                    : StoredToken::noKeyringMessage());
        m_store.setIsSigningIn(false);
        co_return;
    }
    // Only with its token: the previous account's token stays when the keyring refuses the new one.
    if (result->userID)
        Settings::setIgUserID(*result->userID);
    Settings::setTokenRefreshedAt(Clock::now());
    m_cycle.tokenReplaced();
    co_await m_cycle.refresh();
    if (self)
        m_store.setIsSigningIn(false);
}

void AccountTokens::cancelSignIn()
{
    if (m_signIn)
        m_signIn->cancel();
}
