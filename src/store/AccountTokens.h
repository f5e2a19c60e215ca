#pragma once

#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

class RefreshCycle;
class SignIn;
class Store;

// The account's token operations of one Store: a pasted token, signing out, and the web sign-in.
// Each stores or removes the token in the keyring and has the store refresh for it.
class AccountTokens {
public:
    AccountTokens(Store& store, RefreshCycle& cycle);
    ~AccountTokens();
    AccountTokens(const AccountTokens&) = delete;
    AccountTokens& operator=(const AccountTokens&) = delete;

    // See the Store's functions of the same names.
    QCoro::Task<bool> setToken(QString text);
    QCoro::Task<bool> signOut();
    QCoro::Task<void> signIn();
    void cancelSignIn();

private:
    Store& m_store;
    RefreshCycle& m_cycle;
    QPointer<SignIn> m_signIn; // the attempt waiting for the browser, if any
};
