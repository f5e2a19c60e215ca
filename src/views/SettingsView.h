#pragma once

#include "store/Store.h"

#include <QUrl>
#include <QWidget>

#include <QCoro/QCoroTask>

class CapsuleButton;
class LinkButton;
class PushButton;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class Switch;
class LanguageChoice;
class TextSizeChoice;

// The settings page that takes the place of the posts: signing in (in the browser, or with a
// pasted token), signing out, the last error, and launching at login. Every account action goes
// to the store; the page closes itself through done() after one succeeds.
class SettingsView : public QWidget {
    Q_OBJECT

public:
    explicit SettingsView(Store& store, QWidget* parent = nullptr);

    // "Save token" is possible once something other than spaces and tabs was typed.
    static bool canSaveToken(const QString& token);
    // The project's page on getting an access token (docs/token.md), which the signed-out page links to.
    static QUrl tokenGuideUrl();

    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

    CapsuleButton* signInButton() const { return m_signIn; }
    LinkButton* cancelButton() const { return m_cancel; }
    QLabel* explanation() const { return m_explanation; }
    LinkButton* tokenGuideButton() const { return m_tokenGuide; }
    QLabel* signedInLabel() const { return m_signedInLabel; }
    PushButton* logInAgainButton() const { return m_logInAgain; }
    LinkButton* cancelAgainButton() const { return m_cancelAgain; }
    PushButton* signOutButton() const { return m_signOut; }
    QLabel* errorLabel() const { return m_error; }
    LinkButton* tokenOptionButton() const { return m_tokenOption; }
    QLineEdit* tokenField() const { return m_tokenField; }
    PushButton* saveTokenButton() const { return m_saveToken; }
    Switch* openAtLoginSwitch() const { return m_openAtLogin; }
    TextSizeChoice* textSizeChoice() const { return m_textSize; }
    LanguageChoice* languageChoice() const { return m_language; }
    // Every control that can take the focus, in the order Tab visits them (hidden ones too).
    QList<QWidget*> focusOrder() const;
    Switch* notifySwitch() const { return m_notify; }
    LinkButton* clearHistoryButton() const { return m_clearHistory; }
    Switch* increaseContrastSwitch() const { return m_increaseContrast; }

Q_SIGNALS:
    void done();
    // The user chose another text size; it is stored and in use.
    void textSizeChanged();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showStore();
    // Sets the texts that do not follow the store, in the language installed.
    void retranslateStatic();
    void setShowToken(bool show, bool focus = true);
    QCoro::Task<void> signIn(bool closeWhenSignedIn);
    QCoro::Task<void> signOut();
    QCoro::Task<void> saveToken();
    QCoro::Task<void> clearHistory();
    void setOpenAtLogin(bool on);
    // The breakout switch and "Clear history", below the login switch.
    void addHistoryControls(QVBoxLayout* page);
    // "Increase contrast", below the text size.
    void addContrastControl(QVBoxLayout* page);

    Store& m_store;
    bool m_showToken = false;

    QWidget* m_signInRow;
    CapsuleButton* m_signIn;
    LinkButton* m_cancel;
    QLabel* m_explanation;
    LinkButton* m_tokenGuide;
    QWidget* m_signedInRow;
    QLabel* m_signedInLabel;
    PushButton* m_logInAgain;
    LinkButton* m_cancelAgain;
    PushButton* m_signOut;
    QLabel* m_error;
    LinkButton* m_tokenOption;
    QLineEdit* m_tokenField;
    PushButton* m_saveToken;
    Switch* m_openAtLogin;
    TextSizeChoice* m_textSize;
    LanguageChoice* m_language;
    Switch* m_notify = nullptr;
    LinkButton* m_clearHistory = nullptr;
    bool m_historyCleared = false;
    QLabel* m_title = nullptr;
    QLabel* m_hint = nullptr;
    QLabel* m_about = nullptr;
    Switch* m_increaseContrast = nullptr;
};
