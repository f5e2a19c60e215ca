#include "views/SettingsView.h"

#include "base/Settings.h"
#include "base/Version.h"
#include "desktop/Autostart.h"
#include "desktop/DesktopServices.h"
#include "signin/SignIn.h"
#include "views/CapsuleButton.h"
#include "views/ErrorOverlay.h"
#include "views/FocusRing.h"
#include "views/LanguageChoice.h"
#include "views/LinkButton.h"
#include "views/PushButton.h"
#include "views/Switch.h"
#include "views/TextSizeChoice.h"
#include "views/Theme.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr Theme::Length kSpacing = Theme::scaled(6);
constexpr Theme::Length kTitleSize = Theme::scaled(7.5);
constexpr Theme::Length kSmallSize = Theme::scaled(6);
constexpr Theme::Length kSignedInSize = Theme::scaled(7);
constexpr double kFieldRadius = 5;

// A label keeps to the page's leading edge: QLabel would align a text by its own direction, so an
// English name on a right-to-left page would sit on the left.
class LeadingLabel : public QLabel {
public:
    LeadingLabel(const QString& text, QWidget* parent)
        : QLabel(text, parent)
    {
        align();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::LayoutDirectionChange)
            align();
    }

private:
    void align()
    {
        setAlignment((isRightToLeft() ? Qt::AlignRight | Qt::AlignAbsolute : Qt::AlignLeft) | Qt::AlignTop);
    }
};

QLabel* textLabel(const QString& text, double size, Theme::Colour colour, bool wraps, QWidget* parent)
{
    auto* label = new LeadingLabel(text, parent);
    label->setFont(Theme::font(size));
    Theme::followContrast(label, [label, colour] {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    });
    label->setWordWrap(wraps);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Moves in from both ends over spaces and tabs only, so a line break or other white space counts
// as content. Text made of nothing else leaves begin equal to end and gives an empty string.
QString stripSpacesAndTabs(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t'))
        ++begin;
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(begin, end - begin);
}

QString signInNote()
{
    //: Under the sign-in button; Creator and Business are Instagram's names of account types
    return QCoreApplication::translate(
        "SettingsView",
        "Works with Creator and Business accounts. Tallywick can only read your posts and their stats.");
}

// Without a sign-in relay the token is the only way in.
QString tokenGuide()
{
    return QCoreApplication::translate(
        "SettingsView",
        "To see your own posts, paste an access token of your Instagram Creator or Business account "
        "below. Tallywick can only read your posts and their stats.");
}

} // namespace

QUrl SettingsView::tokenGuideUrl()
{
    return QUrl(QLatin1String(Version::homepage) + QStringLiteral("/blob/main/docs/token.md"));
}

// Decides whether the save button is enabled: "  " is refused, " a " is accepted. It looks for
// content only and does not check the form of the token.
bool SettingsView::canSaveToken(const QString& token)
{
    return !stripSpacesAndTabs(token).isEmpty();
}

SettingsView::SettingsView(Store& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_signInRow(new QWidget(this))
    , m_signIn(new CapsuleButton(Theme::signInButton, m_signInRow))
    , m_cancel(new LinkButton(QString(), Theme::linkButton, m_signInRow))
    , m_explanation(textLabel(QString(), kSmallSize, Theme::label, true, this))
    , m_tokenGuide(new LinkButton(QString(), Theme::linkButton, this))
    , m_signedInRow(new QWidget(this))
    , m_signedInLabel(textLabel(QString(), kSignedInSize, Theme::white, false, m_signedInRow))
    , m_logInAgain(new PushButton(QString(), Theme::pushButton, m_signedInRow))
    , m_cancelAgain(new LinkButton(QString(), Theme::linkButton, m_signedInRow))
    , m_signOut(new PushButton(QString(), Theme::pushButton, m_signedInRow))
    , m_error(textLabel(QString(), kSmallSize, Theme::errorText, true, this))
    , m_tokenOption(new LinkButton(QString(), Theme::linkButton, this))
    , m_tokenField(new QLineEdit(this))
    , m_saveToken(new PushButton(QString(), Theme::pushButton, this))
    , m_openAtLogin(new Switch(QString(), Theme::toggle, this))
    , m_textSize(new TextSizeChoice(this))
    , m_language(new LanguageChoice(this))
{
    Theme::followContrast(this, [this] { setPalette(Theme::darkPalette()); });

    // The page, top to bottom
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(int(std::round(kSpacing)));
    m_title = textLabel(QString(), kTitleSize, Theme::label, false, this);
    page->addWidget(m_title);

    // Signed out: the sign-in button across the page, a way out of a stalled sign-in, the note.
    auto* signInRow = new QHBoxLayout(m_signInRow);
    signInRow->setContentsMargins(0, 0, 0, 0);
    signInRow->setSpacing(int(Theme::controlSpacing));
    m_signIn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    signInRow->addWidget(m_signIn, 1);
    signInRow->addWidget(m_cancel);
    page->addWidget(m_signInRow);
    page->addWidget(m_explanation);
    page->addWidget(m_tokenGuide, 0, Qt::AlignLeft);

    // Signed in: who, then the account buttons at the trailing end; below, when a long name or
    // long words leave them no room beside it (showStore decides).
    auto* signedInRow = new QBoxLayout(QBoxLayout::LeftToRight, m_signedInRow);
    signedInRow->setContentsMargins(0, 0, 0, 0);
    signedInRow->setSpacing(int(Theme::controlSpacing));
    signedInRow->addWidget(m_signedInLabel, 0, Qt::AlignVCenter);
    signedInRow->addStretch(1);
    auto* accountButtons = new QHBoxLayout;
    accountButtons->setSpacing(int(Theme::controlSpacing));
    accountButtons->addWidget(m_logInAgain, 0, Qt::AlignVCenter);
    accountButtons->addWidget(m_cancelAgain, 0, Qt::AlignVCenter);
    accountButtons->addWidget(m_signOut, 0, Qt::AlignVCenter);
    signedInRow->addLayout(accountButtons);
    signedInRow->setAlignment(accountButtons, Qt::AlignTrailing | Qt::AlignVCenter);
    page->addWidget(m_signedInRow);

    page->addWidget(m_error);
    page->addWidget(m_tokenOption, 0, Qt::AlignLeft);

    // The pasted token, masked
    m_tokenField->setEchoMode(QLineEdit::Password);
    m_tokenField->setFont(Theme::font(Theme::controlFontSize));
    Theme::followContrast(m_tokenField, [field = m_tokenField] {
        field->setPalette(Theme::darkPalette());
        field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; "
                                            "border-radius: %4px; padding: 2px 5px; }")
                                 .arg(QColor(Theme::controlFace).name(), QColor(Theme::controlText).name(),
                                      QColor(Theme::fieldBorder).name(), QString::number(kFieldRadius)));
    });
    FocusRing::setShape(m_tokenField, kFieldRadius);
    m_tokenField->installEventFilter(this);
    page->addWidget(m_tokenField);
    page->addWidget(m_saveToken, 0, Qt::AlignLeft);

    // Divider, then the application's own settings
    auto* divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    Theme::followContrast(divider, [divider] {
        QPalette dividerPalette = divider->palette();
        dividerPalette.setColor(QPalette::Window, Theme::divider);
        divider->setPalette(dividerPalette);
    });
    page->addWidget(divider);
    page->addWidget(m_openAtLogin, 0, Qt::AlignLeft);
    page->addWidget(m_textSize);
    addContrastControl(page);
    page->addWidget(m_language);
    addHistoryControls(page);
    m_hint = textLabel(QString(), kSmallSize, Theme::label, true, this);
    page->addWidget(m_hint);
    m_about = textLabel(QString(), kSmallSize, Theme::dim, false, this);
    m_about->setObjectName(QStringLiteral("about"));
    page->addWidget(m_about);

    // Actions
    connect(m_signIn, &QAbstractButton::clicked, this, [this] { signIn(/*closeWhenSignedIn=*/true); });
    connect(m_logInAgain, &QAbstractButton::clicked, this, [this] { signIn(/*closeWhenSignedIn=*/false); });
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { m_store.cancelSignIn(); });
    connect(m_cancelAgain, &QAbstractButton::clicked, this, [this] { m_store.cancelSignIn(); });
    connect(m_signOut, &QAbstractButton::clicked, this, [this] { signOut(); });
    connect(m_tokenOption, &QAbstractButton::clicked, this, [this] { setShowToken(!m_showToken); });
    connect(m_tokenField, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_saveToken->setEnabled(canSaveToken(text)); });
    connect(m_tokenField, &QLineEdit::returnPressed, this, [this] {
        if (m_saveToken->isEnabled())
            m_saveToken->click();
    });
    connect(m_saveToken, &QAbstractButton::clicked, this, [this] { saveToken(); });
    connect(m_tokenGuide, &QAbstractButton::clicked, this, [] { DesktopServices::openUrl(tokenGuideUrl()); });

    // The login switch starts from the platform's real state, read once per showing.
    m_openAtLogin->setCheckedSilently(Autostart::status() == Autostart::Status::enabled);
    connect(m_openAtLogin, &QAbstractButton::toggled, this, &SettingsView::setOpenAtLogin);
    connect(m_textSize, &TextSizeChoice::picked, this, [this](Theme::TextSize size) {
        Settings::setTextSize(size);
        Theme::setTextSize(size);
        Q_EMIT textSizeChanged();
    });

    for (auto signal : {&Store::isDemoChanged, &Store::isSigningInChanged, &Store::usernameChanged,
                        &Store::errorMessageChanged})
        connect(&m_store, signal, this, &SettingsView::showStore);

    m_saveToken->setEnabled(false);
    retranslateStatic();
    setShowToken(SignIn::service().isEmpty());
    showStore();
}

void SettingsView::retranslateStatic()
{
    //: The settings page's first heading, lower case like the panel's; the service's name
    m_title->setText(tr("instagram"));
    m_cancel->setText(tr("Cancel"));
    m_tokenGuide->setText(tr("How to get an access token"));
    m_cancelAgain->setText(tr("Cancel"));
    m_signOut->setText(tr("Sign out"));
    m_saveToken->setText(tr("Save token"));
    m_openAtLogin->setText(tr("Open at login"));
    //: Placeholder of the field an access token is pasted into
    m_tokenField->setPlaceholderText(tr("Paste a token"));
    m_tokenField->setAccessibleName(tr("Access token"));
    m_notify->setText(tr("Notify me when a post takes off"));
    m_increaseContrast->setText(tr("Increase contrast"));
    m_increaseContrast->setAccessibleDescription(
        Theme::desktopContrast() ? tr("On anyway while the desktop asks for high contrast") : QString());
    m_clearHistory->setText(m_historyCleared ? tr("History cleared") : tr("Clear history"));
    m_hint->setText(
        tr("Refreshes every 15 minutes. Hover a post to see its numbers up top; click to open it."));
    //: The last line of the settings page; %1 is the version, "1.4.0"
    m_about->setText(tr("Tallywick %1").arg(QLatin1String(Version::text)));
}

void SettingsView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslateStatic();
        setShowToken(m_showToken, /*focus=*/false);
        showStore();
    }
}

QList<QWidget*> SettingsView::focusOrder() const
{
    return {m_signIn,
            m_cancel,
            m_tokenGuide,
            m_logInAgain,
            m_cancelAgain,
            m_signOut,
            m_tokenOption,
            m_tokenField,
            m_saveToken,
            m_openAtLogin,
            m_textSize->focusStop(),
            m_increaseContrast,
            m_language->button(),
            m_notify,
            m_clearHistory};
}

bool SettingsView::eventFilter(QObject* watched, QEvent* event)
{
    // Escape with a token typed only leaves the field: closing would drop what was pasted.
    if (watched == m_tokenField && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !m_tokenField->text().isEmpty()) {
        // Moves the focus on to the next widget and keeps the typed text. Returning true then
        // stops the key here; with an empty field Escape carries on as usual.
        focusNextPrevChild(true);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The wrapped labels need more lines on a narrow page, so the height has to come from the layout
// at the given width.
int SettingsView::heightForWidth(int width) const
{
    return layout()->heightForWidth(width);
}

void SettingsView::showStore()
{
    const bool signingIn = m_store.isSigningIn();

    // Signed out
    QList<CapsuleButton::Part> parts;
    const Theme::CapsuleStyle& st = Theme::signInButton;
    if (signingIn)
        parts.append(CapsuleButton::Part::spinnerPart(Theme::smallSpinnerSize));
    //: The sign-in button across the settings page
    const QString signInText = tr("Log in with Instagram");
    //: The sign-in button while the browser's sign-in runs
    const QString waitingText = tr("Waiting for Instagram…");
    parts.append(CapsuleButton::Part::textPart(signingIn ? waitingText : signInText,
                                               Theme::font(st.fontSize, Theme::Weight::semibold),
                                               st.foreground));
    m_signIn->setParts(parts);
    m_signIn->setEnabled(!signingIn);
    m_cancel->setVisible(signingIn);
    // Signed out without a relay, the sign-in button would only say that it is not set up.
    const bool relay = !SignIn::service().isEmpty();
    m_signInRow->setVisible(m_store.isDemo() && relay);
    m_explanation->setText(relay ? signInNote() : tokenGuide());
    m_explanation->setVisible(m_store.isDemo());
    // There the field is the only way in, signed in or not, so it stays.
    m_tokenGuide->setVisible(!relay);
    m_tokenOption->setVisible(relay);

    // Signed in
    //: %1 is the Instagram account's name, shown after an @
    m_signedInLabel->setText(tr("Signed in as @%1").arg(m_store.username()));
    //: The "Log in again" button while the browser's sign-in runs; short, it keeps the button's place
    m_logInAgain->setText(signingIn ? tr("Waiting…") : tr("Log in again"));
    m_logInAgain->setEnabled(!signingIn);
    m_logInAgain->setVisible(relay);
    m_logInAgain->updateGeometry();
    m_cancelAgain->setVisible(signingIn);
    m_signedInRow->setVisible(!m_store.isDemo());
    int rowWidth = m_signedInLabel->sizeHint().width();
    for (const QWidget* button :
         std::initializer_list<const QWidget*>{m_logInAgain, m_cancelAgain, m_signOut}) {
        if (!button->isHidden())
            rowWidth += int(Theme::controlSpacing) + button->sizeHint().width();
    }
    static_cast<QBoxLayout*>(m_signedInRow->layout())
        ->setDirection(rowWidth <= int(Theme::contentWidth) ? QBoxLayout::LeftToRight
                                                            : QBoxLayout::TopToBottom);

    // The last error
    m_error->setText(ErrorOverlay::brief(m_store.errorMessage().value_or(QString())));
    m_error->setVisible(m_store.errorMessage().has_value());
    updateGeometry();
}

void SettingsView::setShowToken(bool show, bool focus)
{
    m_showToken = show;
    m_tokenOption->setText(show ? tr("Hide token option") : tr("Use an access token instead"));
    m_tokenOption->updateGeometry();
    m_tokenField->setVisible(show);
    m_saveToken->setVisible(show);
    if (show && focus)
        m_tokenField->setFocus();
    updateGeometry();
}

// The click handlers drop the returned task; a QCoro task starts at once and runs on without it.
QCoro::Task<void> SettingsView::signIn(bool closeWhenSignedIn)
{
    // The page can be destroyed during the wait. After co_await, members may be reached only
    // through this pointer once it is checked, and the store through the local copy of its
    // address, so the store must outlive the wait.
    QPointer<SettingsView> self(this);
    Store* store = &m_store;
    co_await store->signIn();
    // A failed or cancelled sign-in leaves the page open with whatever the store reports.
    if (self && closeWhenSignedIn && !store->isDemo())
        Q_EMIT self->done();
}

QCoro::Task<void> SettingsView::signOut()
{
    QPointer<SettingsView> self(this);
    Store* store = &m_store;
    // The result says whether the token is really gone; as in signIn(), the page is touched only
    // if it still exists.
    const bool removed = co_await store->signOut();
    // A keyring that kept the token leaves the page open, with the store's message in red.
    if (self && removed)
        Q_EMIT self->done();
}

QCoro::Task<void> SettingsView::saveToken()
{
    QPointer<SettingsView> self(this);
    Store* store = &m_store;
    const QString token = m_tokenField->text();
    // Copied first, then cleared: clearing fires textChanged, which disables the save button, so
    // the same token cannot be sent twice. The field stays empty even if saving fails, and the
    // token must then be pasted again.
    m_tokenField->clear();
    const bool saved = co_await store->setToken(token);
    if (self && saved)
        Q_EMIT self->done();
}

void SettingsView::addHistoryControls(QVBoxLayout* page)
{
    m_notify = new Switch(QString(), Theme::toggle, this);
    m_notify->setCheckedSilently(Settings::notifyBreakouts());
    connect(m_notify, &QAbstractButton::toggled, this, [](bool on) { Settings::setNotifyBreakouts(on); });
    page->addWidget(m_notify, 0, Qt::AlignLeft);

    // The numbers kept on this machine: gone at once, nothing to confirm, the posts on show stay.
    m_clearHistory = new LinkButton(QString(), Theme::linkButton, this);
    connect(m_clearHistory, &QAbstractButton::clicked, this, [this] { clearHistory(); });
    page->addWidget(m_clearHistory, 0, Qt::AlignLeft);
}

void SettingsView::addContrastControl(QVBoxLayout* page)
{
    // The user's own choice; the desktop's preference turns high contrast on without it.
    m_increaseContrast = new Switch(tr("Increase contrast"), Theme::toggle, this);
    m_increaseContrast->setCheckedSilently(Theme::increaseContrast());
    connect(m_increaseContrast, &QAbstractButton::toggled, this, [](bool on) {
        Settings::setIncreaseContrast(on);
        Theme::setIncreaseContrast(on);
    });
    Theme::followContrast(m_increaseContrast, [toggle = m_increaseContrast] {
        toggle->setAccessibleDescription(
            Theme::desktopContrast() ? tr("On anyway while the desktop asks for high contrast") : QString());
    });
    page->addWidget(m_increaseContrast, 0, Qt::AlignLeft);
}

QCoro::Task<void> SettingsView::clearHistory()
{
    QPointer<SettingsView> self(this);
    const bool cleared = co_await m_store.clearHistory();
    if (self && cleared) {
        m_historyCleared = true;
        m_clearHistory->setText(tr("History cleared"));
    }
}

// Runs when the user flips the switch. If turning it on fails and the status is still not enabled,
// the switch goes back to off. That correction must be silent, or toggled would call this slot
// again with the opposite value.
void SettingsView::setOpenAtLogin(bool on)
{
    const bool done = on ? Autostart::registerLoginItem() : Autostart::unregisterLoginItem();
    // A refusal is not reported: the switch shows what the platform now says.
    if (!done)
        m_openAtLogin->setCheckedSilently(Autostart::status() == Autostart::Status::enabled);
}
