#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// The keyring item as other Secret Service clients see it, through libsecret's own `secret-tool`.
namespace TestSupport {

// Puts an item in place, bypassing Keychain::save, to play one of an earlier version, another
// tool's or a damaged one. `type` empty: no type attribute at all.
bool plantKeyringItem(const QByteArray& secret, const QString& type);
// What `secret-tool lookup` prints for the item.
QByteArray lookUpKeyringItem();
// Items stored for the service, counted by `secret-tool search --all`.
int keyringItemCount();
// Locks the login collection. No unlock prompt can be shown in the test session, so it stays
// locked for the rest of the process: call it last.
bool lockKeyring();

// Ends the keyring daemon on the test bus and waits until it is gone. The bus starts another at
// the next call, which cannot unlock the keyring without a prompt.
bool endKeyringDaemon();
// Starts a keyring daemon that replaces whichever runs, with the keyring unlocked, as the test
// session's own does; true once it owns the Secret Service's name.
bool startKeyringDaemon();

// The keyring daemon on the test bus stopped (SIGSTOP) until the end of the scope: it holds its
// name but answers nothing, as a hung daemon does.
class StoppedKeyring {
public:
    StoppedKeyring();
    ~StoppedKeyring();
    StoppedKeyring(const StoppedKeyring&) = delete;
    StoppedKeyring& operator=(const StoppedKeyring&) = delete;

    bool isStopped() const { return m_pid > 0; }

private:
    qint64 m_pid = 0;
};

// Holds one keyring call on the keyring thread, where calls run one at a time, so that calls made
// meanwhile queue up behind it: the one that begins first after arm(), until release() or the end
// of the scope.
class KeyringHold {
public:
    KeyringHold();
    ~KeyringHold();
    KeyringHold(const KeyringHold&) = delete;
    KeyringHold& operator=(const KeyringHold&) = delete;

    void arm();
    bool isHeld() const;
    void release();

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace TestSupport
