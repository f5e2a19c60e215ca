#include "FakeGraph.h"
#include "base/Settings.h"
#include "base/Version.h"
#include "desktop/Autostart.h"
#include "desktop/DesktopServices.h"
#include "desktop/Keychain.h"
#include "graph/Demo.h"
#include "signin/SignIn.h"
#include "store/Store.h"
#include "store/StoredToken.h"
#include "support/Async.h"
#include "support/Events.h"
#include "support/Keyring.h"
#include "support/TestEnvironment.h"
#include "support/ViewFixture.h"
#include "views/Animation.h"
#include "views/CapsuleButton.h"
#include "views/ErrorOverlay.h"
#include "views/LinkButton.h"
#include "views/PanelView.h"
#include "views/PushButton.h"
#include "views/SettingsView.h"
#include "views/Switch.h"
#include "views/TextSizeChoice.h"
#include "views/Theme.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

using namespace Qt::StringLiterals;
using TestSupport::await;

namespace {

QSettings settings()
{
    return QSettings(QStringLiteral("Tallywick"), QStringLiteral("Tallywick"));
}

bool hasSpinner(const CapsuleButton* button)
{
    const auto& parts = button->parts();
    return std::any_of(parts.cbegin(), parts.cend(), [](const CapsuleButton::Part& part) {
        return part.kind == CapsuleButton::Part::Kind::spinner;
    });
}

} // namespace

Q_DECLARE_METATYPE(Settings::TextSize)

// The settings page, driven through its controls against the real keyring, a fake Graph API and
// a browser that answers (or not) the way a relay would.
class SettingsViewTest : public QObject {
    Q_OBJECT

    FakeGraph* m_server = nullptr;
    bool m_browserAnswers = false;
    QList<QUrl> m_opened; // every address handed to the browser

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::requireIsolatedHome();
        Animations::setInstant(true);
        m_server = new FakeGraph(
            FakeGraph::loadScenario(TALLYWICK_SOURCE_DIR "/tools/fakegraph/scenarios/sample-40.json"), this);
        QVERIFY(m_server->listen());
        qputenv("TALLYWICK_RELAY_URL", "http://127.0.0.1:9/relay");
        DesktopServices::setUrlOpener([this](const QUrl& login) {
            m_opened.append(login);
            if (!m_browserAnswers)
                return true; // the user never finishes in the browser
            const QString state = QUrlQuery(login).queryItemValue("state");
            QTimer::singleShot(0, this, [state] {
                SignIn::deliverCallback(QUrl("tallywick://cb#state=" + state + "&token=IGAAsigned-in"));
            });
            return true;
        });
    }

    void init()
    {
        m_browserAnswers = false;
        m_opened.clear();
        m_server->setScenario(
            FakeGraph::loadScenario(TALLYWICK_SOURCE_DIR "/tools/fakegraph/scenarios/sample-40.json"));
        m_server->clearRequests();
        m_server->exportEnvironment();
        QVERIFY(await(Keychain::remove()));
        settings().clear();
        QFile::remove(Autostart::entryPath());
    }

    void signedOutPage()
    {
        Store store(false);
        SettingsView page(store);
        QCOMPARE(page.signInButton()->labelText(), QStringLiteral("Log in with Instagram"));
        QVERIFY(page.signInButton()->isEnabled());
        QVERIFY(!hasSpinner(page.signInButton()));
        QVERIFY(page.signInButton()->isVisibleTo(&page));
        QCOMPARE(page.explanation()->text(),
                 QStringLiteral("Works with Creator and Business accounts. Tallywick can "
                                "only read your posts and their stats."));
        QVERIFY(page.explanation()->isVisibleTo(&page));
        QVERIFY(!page.tokenGuideButton()->isVisibleTo(&page));
        QVERIFY(!page.signOutButton()->isVisibleTo(&page));
        QVERIFY(!page.errorLabel()->isVisibleTo(&page));
        QVERIFY(!page.cancelButton()->isVisibleTo(&page));
        QCOMPARE(page.tokenOptionButton()->text(), QStringLiteral("Use an access token instead"));
        QVERIFY(!page.tokenField()->isVisibleTo(&page));
        QVERIFY(!page.openAtLoginSwitch()->isChecked());
        QCOMPARE(page.openAtLoginSwitch()->text(), QStringLiteral("Open at login"));
    }

    // Without a relay the web sign-in cannot work: the page asks for a token and says where to get one.
    void withoutARelayTheTokenIsTheWayIn()
    {
        const TestSupport::ScopedEnvironment noRelay("TALLYWICK_RELAY_URL", "");
        Store store(false);
        SettingsView page(store);
        QVERIFY(!page.signInButton()->isVisibleTo(&page));
        QVERIFY(page.explanation()->isVisibleTo(&page));
        QVERIFY(page.explanation()->text().contains("paste an access token"));
        QVERIFY(page.tokenField()->isVisibleTo(&page));
        QVERIFY(!page.tokenOptionButton()->isVisibleTo(&page));
        QVERIFY(page.tokenGuideButton()->isVisibleTo(&page));
        QCOMPARE(page.tokenGuideButton()->text(), QStringLiteral("How to get an access token"));

        QTest::mouseClick(page.tokenGuideButton(), Qt::LeftButton);
        QCOMPARE(m_opened, QList<QUrl>{SettingsView::tokenGuideUrl()});
        QCOMPARE(m_opened.first().scheme(), QStringLiteral("https"));
        QVERIFY(m_opened.first().path().endsWith("/docs/token.md"));
        QVERIFY(QFile::exists(TALLYWICK_SOURCE_DIR "/docs/token.md"));

        // Signed in, a token is still the only way to another account: no "Log in again", which
        // could only say that it is not set up, and the field and the guide at hand.
        QVERIFY(await(Keychain::save(QStringLiteral("IGtoken"))));
        await(store.refresh());
        QVERIFY(!store.isDemo());
        SettingsView signedIn(store);
        QVERIFY(!signedIn.logInAgainButton()->isVisibleTo(&signedIn));
        QVERIFY(signedIn.signOutButton()->isVisibleTo(&signedIn));
        QVERIFY(signedIn.tokenField()->isVisibleTo(&signedIn));
        QVERIFY(signedIn.saveTokenButton()->isVisibleTo(&signedIn));
        QVERIFY(signedIn.tokenGuideButton()->isVisibleTo(&signedIn));
        QVERIFY(!signedIn.tokenOptionButton()->isVisibleTo(&signedIn));
        QVERIFY(!signedIn.explanation()->isVisibleTo(&signedIn));
    }

    // The version, from the build, at the foot of the page in the panel's dim grey.
    void theVersionAtTheBottom()
    {
        Store store(false);
        SettingsView page(store);
        const auto* about = page.findChild<QLabel*>(QStringLiteral("about"));
        QVERIFY(about);
        QCOMPARE(about->text(), QStringLiteral("Tallywick ") + QLatin1String(Version::text));
        QVERIFY(QString::fromLatin1(Version::text).contains(QRegularExpression("^\\d+\\.\\d+\\.\\d+$")));
        QCOMPARE(about->palette().color(QPalette::WindowText), QColor(Theme::dim));
        QVERIFY(page.layout()->itemAt(page.layout()->count() - 1)->widget() == about);
    }

    void theTokenOption()
    {
        Store store(false);
        SettingsView page(store);
        QTest::mouseClick(page.tokenOptionButton(), Qt::LeftButton);
        QCOMPARE(page.tokenOptionButton()->text(), QStringLiteral("Hide token option"));
        QVERIFY(page.tokenField()->isVisibleTo(&page));
        QCOMPARE(page.tokenField()->echoMode(), QLineEdit::Password);
        QCOMPARE(page.tokenField()->placeholderText(), QStringLiteral("Paste a token"));
        QCOMPARE(page.saveTokenButton()->text(), QStringLiteral("Save token"));
        QVERIFY(!page.saveTokenButton()->isEnabled());
        QTest::mouseClick(page.tokenOptionButton(), Qt::LeftButton);
        QCOMPARE(page.tokenOptionButton()->text(), QStringLiteral("Use an access token instead"));
        QVERIFY(!page.tokenField()->isVisibleTo(&page));
    }

    void saveTokenNeedsMoreThanSpacesAndTabs_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("nothing") << "" << false;
        QTest::newRow("spaces") << "   " << false;
        QTest::newRow("spaces and tabs") << " \t \t" << false;
        QTest::newRow("a line break") << "\n" << true;
        QTest::newRow("a token in spaces") << "  IGtoken  " << true;
    }

    void saveTokenNeedsMoreThanSpacesAndTabs()
    {
        QFETCH(QString, typed);
        QFETCH(bool, enabled);
        QCOMPARE(SettingsView::canSaveToken(typed), enabled);

        Store store(false);
        SettingsView page(store);
        QTest::mouseClick(page.tokenOptionButton(), Qt::LeftButton);
        page.tokenField()->setText(typed);
        QCOMPARE(page.tokenField()->text(), typed);
        QCOMPARE(page.saveTokenButton()->isEnabled(), enabled);
    }

    void aSavedTokenClosesThePageAndIsForgotten()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        view.setShowSettings(true);
        SettingsView* page = view.settingsView();
        QTest::mouseClick(page->tokenOptionButton(), Qt::LeftButton);
        QTest::keyClicks(page->tokenField(), QStringLiteral("  IGpasted "));
        QVERIFY(page->saveTokenButton()->isEnabled());
        QTest::mouseClick(page->saveTokenButton(), Qt::LeftButton);

        QTRY_VERIFY(!view.showSettings());
        QCOMPARE(await(Keychain::load()), std::optional<QString>("IGpasted"));
        // The next showing starts empty and hidden.
        view.setShowSettings(true);
        QVERIFY(!view.settingsView()->tokenField()->isVisibleTo(view.settingsView()));
        QCOMPARE(view.settingsView()->tokenField()->text(), QString());
        QTRY_VERIFY(!store.isLoading());
    }

    // A token the Graph API refuses is not stored, and the page says so at once and stays open.
    void aRefusedTokenSaysSoAndIsNotStored()
    {
        QJsonObject scenario = m_server->scenario();
        scenario.insert("tokens", QJsonArray{"IGgood"});
        m_server->setScenario(scenario);
        QVERIFY(await(Keychain::save(QStringLiteral("IGgood"))));
        Store store(false);
        PanelView view(store);
        view.setShowSettings(true);
        SettingsView* page = view.settingsView();
        QTest::mouseClick(page->tokenOptionButton(), Qt::LeftButton);
        QTest::keyClicks(page->tokenField(), QStringLiteral("IGrefused"));
        QTest::mouseClick(page->saveTokenButton(), Qt::LeftButton);

        QTRY_VERIFY(page->errorLabel()->isVisibleTo(page));
        QVERIFY2(page->errorLabel()->text().startsWith("Instagram didn't accept that token"),
                 qPrintable(page->errorLabel()->text()));
        QVERIFY(page->errorLabel()->text().contains("Invalid OAuth access token"));
        QVERIFY(!page->errorLabel()->text().contains("IGrefused"));
        QVERIFY(view.showSettings());
        QCOMPARE(await(Keychain::load()), std::optional<QString>("IGgood"));
        // One request, and no refresh after it.
        TestSupport::processPending();
        QCOMPARE(m_server->requests().size(), 1);
        QCOMPARE(m_server->requests().first().fullPath(), QStringLiteral("/instagram/v24.0/me"));
        QVERIFY(!store.isLoading());
    }

    void signOutForgetsTheAccountAndCloses()
    {
        Store store(false);
        await(store.refresh());
        QVERIFY(store.isDemo());
        QVERIFY(await(Keychain::save(QStringLiteral("IGtoken"))));
        await(store.refresh());
        QVERIFY(!store.isDemo());
        Settings::setIgUserID(QStringLiteral("17841400000000999"));

        PanelView view(store);
        view.setShowSettings(true);
        SettingsView* page = view.settingsView();
        QVERIFY(page->signOutButton()->isVisibleTo(page));
        QVERIFY(!page->signInButton()->isVisibleTo(page));
        QCOMPARE(page->signedInLabel()->text(), "Signed in as @" + store.username());
        QCOMPARE(page->logInAgainButton()->text(), QStringLiteral("Log in again"));

        QTest::mouseClick(page->signOutButton(), Qt::LeftButton);
        QTRY_VERIFY(!view.showSettings());
        QCOMPARE(Settings::igUserID(), std::nullopt);
        QVERIFY(!settings().contains("igUserID"));
        QCOMPARE(await(Keychain::load()), std::nullopt);
        QTRY_VERIFY(store.isDemo());
    }

    // A keyring that will not let go of the token: the page says so and stays open, and the
    // token, the account on show and its remembered id all stay.
    void refusedSignOutSaysSoAndKeepsTheAccount()
    {
        QVERIFY(await(Keychain::save(QStringLiteral("EAAtoken")))); // not one renewed
        Store store(false);
        await(store.refresh());
        QVERIFY(!store.isDemo());
        Settings::setIgUserID(QStringLiteral("17841400000000999"));

        PanelView view(store);
        view.setShowSettings(true);
        SettingsView* page = view.settingsView();
        QSignalSpy done(page, &SettingsView::done);
        {
            const TestSupport::StoppedKeyring stopped;
            QVERIFY(stopped.isStopped());
            QTest::mouseClick(page->signOutButton(), Qt::LeftButton);
            // A hang guard below the 25 s of one unanswered D-Bus call.
            QTRY_VERIFY_WITH_TIMEOUT(store.errorMessage(), 20'000);
        }
        QCOMPARE(store.errorMessage(), std::optional(StoredToken::notAnsweringToRemoveMessage()));
        QVERIFY(page->errorLabel()->isVisibleTo(page));
        QCOMPARE(page->errorLabel()->text(), ErrorOverlay::brief(StoredToken::notAnsweringToRemoveMessage()));
        QVERIFY(view.showSettings());
        QCOMPARE(done.count(), 0);
        QVERIFY(!store.isDemo());
        QVERIFY(!store.isLoading());
        QVERIFY(page->signOutButton()->isVisibleTo(page));
        QCOMPARE(Settings::igUserID(), std::optional<QString>("17841400000000999"));
        QCOMPARE(await(Keychain::load()), std::optional<QString>("EAAtoken"));
    }

    void aWaitingSignInCanBeCancelled()
    {
        Store store(false);
        SettingsView page(store);
        QSignalSpy done(&page, &SettingsView::done);
        QTest::mouseClick(page.signInButton(), Qt::LeftButton);
        QTRY_VERIFY(store.isSigningIn());
        QCOMPARE(page.signInButton()->labelText(), QStringLiteral("Waiting for Instagram…"));
        QVERIFY(hasSpinner(page.signInButton()));
        QVERIFY(!page.signInButton()->isEnabled());
        QVERIFY(page.cancelButton()->isVisibleTo(&page));
        QCOMPARE(page.cancelButton()->text(), QStringLiteral("Cancel"));

        QTest::mouseClick(page.cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!store.isSigningIn());
        QCOMPARE(page.signInButton()->labelText(), QStringLiteral("Log in with Instagram"));
        QVERIFY(page.signInButton()->isEnabled());
        QVERIFY(!page.errorLabel()->isVisibleTo(&page));
        TestSupport::processPending();
        QCOMPARE(done.count(), 0); // a cancelled sign-in leaves the page open
    }

    void aSuccessfulSignInCloses()
    {
        m_browserAnswers = true;
        Store store(false);
        PanelView view(store);
        view.setShowSettings(true);
        QTest::mouseClick(view.settingsView()->signInButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!view.showSettings(), 20'000);
        QVERIFY(!store.isDemo());
        QCOMPARE(await(Keychain::load()), std::optional<QString>("IGAAsigned-in"));
    }

    void logInAgainWaits()
    {
        QVERIFY(await(Keychain::save(QStringLiteral("IGtoken"))));
        Store store(false);
        await(store.refresh());
        SettingsView page(store);
        QSignalSpy done(&page, &SettingsView::done);
        QTest::mouseClick(page.logInAgainButton(), Qt::LeftButton);
        QTRY_COMPARE(page.logInAgainButton()->text(), QStringLiteral("Waiting…"));
        QVERIFY(!page.logInAgainButton()->isEnabled());
        QVERIFY(page.cancelAgainButton()->isVisibleTo(&page));
        QTest::mouseClick(page.cancelAgainButton(), Qt::LeftButton);
        QTRY_COMPARE(page.logInAgainButton()->text(), QStringLiteral("Log in again"));
        QCOMPARE(done.count(), 0);
    }

    void theLastErrorInRed()
    {
        Store store(false);
        SettingsView page(store);
        TestSupport::signInUnreachable(store);
        QVERIFY(page.errorLabel()->isVisibleTo(&page));
        QCOMPARE(page.errorLabel()->text(), *store.errorMessage());
        QCOMPARE(page.errorLabel()->palette().color(QPalette::WindowText), QColor(Theme::red));
    }

    void openAtLogin()
    {
        Store store(false);
        {
            SettingsView page(store);
            QTest::mouseClick(page.openAtLoginSwitch(), Qt::LeftButton);
            QVERIFY(page.openAtLoginSwitch()->isChecked());
            QCOMPARE(Autostart::status(), Autostart::Status::enabled);
        }
        // Read again on the next showing.
        SettingsView page(store);
        QVERIFY(page.openAtLoginSwitch()->isChecked());
        QTest::mouseClick(page.openAtLoginSwitch(), Qt::LeftButton);
        QVERIFY(!page.openAtLoginSwitch()->isChecked());
        QVERIFY(!QFile::exists(Autostart::entryPath()));
    }

    void textSizeIsStoredAndReadBack_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<Settings::TextSize>("read");
        QTest::newRow("none") << QVariant() << Settings::TextSize::standard;
        QTest::newRow("default") << QVariant("default") << Settings::TextSize::standard;
        QTest::newRow("large") << QVariant("large") << Settings::TextSize::large;
        QTest::newRow("larger") << QVariant("larger") << Settings::TextSize::larger;
        QTest::newRow("other case") << QVariant("Large") << Settings::TextSize::standard;
        QTest::newRow("unknown") << QVariant("huge") << Settings::TextSize::standard;
        QTest::newRow("a number") << QVariant(2) << Settings::TextSize::standard;
    }

    void textSizeIsStoredAndReadBack()
    {
        QFETCH(QVariant, stored);
        QFETCH(Settings::TextSize, read);
        if (stored.isValid())
            settings().setValue("textSize", stored);
        else
            settings().remove("textSize");
        QCOMPARE(Settings::textSize(), read);
    }

    void choosingATextSize()
    {
        settings().remove("textSize");
        Store store(false);
        SettingsView page(store);
        QSignalSpy changed(&page, &SettingsView::textSizeChanged);
        TextSizeChoice* choice = page.textSizeChoice();
        QVERIFY(choice->button(Theme::TextSize::standard)->isChecked());

        QTest::mouseClick(choice->button(Theme::TextSize::larger), Qt::LeftButton);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(Theme::textSize(), Theme::TextSize::larger);
        QCOMPARE(settings().value("textSize").toString(), u"larger"_s);
        QVERIFY(choice->button(Theme::TextSize::larger)->isChecked());
        QVERIFY(!choice->button(Theme::TextSize::standard)->isChecked());

        // The chosen one again changes nothing; Left steps back one size.
        QTest::mouseClick(choice->button(Theme::TextSize::larger), Qt::LeftButton);
        QCOMPARE(changed.size(), 1);
        QTest::keyClick(choice->button(Theme::TextSize::larger), Qt::Key_Left);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(Settings::textSize(), Settings::TextSize::large);

        Theme::setTextSize(Theme::TextSize::standard);
        settings().remove("textSize");
    }

    void increaseContrastIsStoredAndReadBack_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("read");
        QTest::newRow("none") << QVariant() << false;
        QTest::newRow("true") << QVariant("true") << true;
        QTest::newRow("false") << QVariant("false") << false;
        QTest::newRow("other case") << QVariant("True") << false;
        QTest::newRow("a number") << QVariant(1) << false;
    }

    void increaseContrastIsStoredAndReadBack()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, read);
        if (stored.isValid())
            settings().setValue("increaseContrast", stored);
        else
            settings().remove("increaseContrast");
        QCOMPARE(Settings::increaseContrast(), read);
    }

    void increaseContrast()
    {
        Store store(false);
        SettingsView page(store);
        Switch* toggle = page.increaseContrastSwitch();
        QVERIFY(!toggle->isChecked());
        // Tab reaches it right after the text size.
        const QList<QWidget*> order = page.focusOrder();
        QCOMPARE(order.indexOf(toggle), order.indexOf(page.textSizeChoice()->focusStop()) + 1);
        QCOMPARE(toggle->accessibleDescription(), QString());

        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(toggle->isChecked());
        QVERIFY(Theme::highContrast());
        QVERIFY(Settings::increaseContrast());
        // Read again on the next showing.
        {
            SettingsView again(store);
            QVERIFY(again.increaseContrastSwitch()->isChecked());
        }
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(!Theme::highContrast());
        QVERIFY(!Settings::increaseContrast());

        // The desktop's preference turns it on without the user's switch, and the switch says so.
        Theme::setDesktopContrast(true);
        QVERIFY(Theme::highContrast());
        QVERIFY(!toggle->isChecked());
        QVERIFY(!toggle->accessibleDescription().isEmpty());
        Theme::setDesktopContrast(false);
        QCOMPARE(toggle->accessibleDescription(), QString());
    }

    void aRefusedRegistrationLeavesTheSwitchOff()
    {
        // A file where the autostart folder should be: the entry cannot be written.
        const QString folder = QFileInfo(Autostart::entryPath()).absolutePath();
        QDir(folder).removeRecursively();
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        Store store(false);
        SettingsView page(store);
        QTest::mouseClick(page.openAtLoginSwitch(), Qt::LeftButton);
        QVERIFY(!page.openAtLoginSwitch()->isChecked());
        QCOMPARE(Autostart::status(), Autostart::Status::notRegistered);
        QVERIFY(QFile::remove(folder));
    }
};

QTEST_MAIN(SettingsViewTest)
#include "tst_settingsview.moc"
