#include "graph/Demo.h"
#include "support/ViewFixture.h"
#include "views/CapsuleButton.h"
#include "views/Hero.h"
#include "views/LinkButton.h"
#include "views/Render.h"
#include "views/SettingsView.h"
#include "views/TopBar.h"

#include <QMenu>
#include <QTest>

// The top bar: its menu and its caption.
class TopBarTest : public TestSupport::ViewSuite {
    Q_OBJECT

private Q_SLOTS:
    void theMenu()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        QMenu* menu = view.topBar()->menu();
        QStringList texts;
        for (QAction* action : menu->actions())
            texts.append(action->isSeparator() ? QStringLiteral("|") : action->text());
        QCOMPARE(texts, (QStringList{"Refresh now", "Settings…", "History", "|", "Quit Tallywick"}));

        menu->actions()[1]->trigger();
        QVERIFY(view.showSettings());
        QVERIFY(view.settingsView());
        QVERIFY(!view.hero()->isVisibleTo(&view));
        QVERIFY(view.topBar()->closeButton()->isVisibleTo(&view));
        QVERIFY(!view.topBar()->menuButton()->isVisibleTo(&view));

        QTest::mouseClick(view.topBar()->closeButton(), Qt::LeftButton);
        QVERIFY(!view.showSettings());
        QVERIFY(!view.settingsView());
        QVERIFY(view.hero()->isVisibleTo(&view));

        // "Refresh now" runs the store's refresh: without a token, the demo data arrives.
        menu->actions()[0]->trigger();
        QTRY_COMPARE(store.username(), QStringLiteral("demo"));
    }

    void theDemoCaptionOpensTheSettings()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        view.resize(view.sizeHint());
        QCOMPARE(view.topBar()->captionText(), QStringLiteral("demo data · log in with instagram"));
        QTest::mouseClick(view.topBar(), Qt::LeftButton, {}, view.topBar()->captionRect().center().toPoint());
        QVERIFY(view.showSettings());
    }

    // A sign-in waiting for the browser shows on the panel too, not only in the settings.
    void aWaitingSignInShowsInTheCaption()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        PanelView view(store);
        view.resize(view.sizeHint());
        const QString demo = view.topBar()->captionText();
        store.signIn(); // the browser never answers
        QTRY_VERIFY(store.isSigningIn());
        QCOMPARE(view.topBar()->captionText(), QStringLiteral("waiting for Instagram…"));
        QVERIFY(renderWidget(view, 2).width() > 0);
        store.cancelSignIn();
        QTRY_VERIFY(!store.isSigningIn());
        QCOMPARE(view.topBar()->captionText(), demo);
    }

    void theAccountCaptionDoesNothing()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        TestSupport::signInUnreachable(store);
        PanelView view(store);
        view.resize(view.sizeHint());
        // Signed in, and no refresh has brought the account yet: no demo name, and nothing to press.
        QCOMPARE(view.topBar()->captionText(), QStringLiteral("signed in, waiting for Instagram"));
        QVERIFY(!view.topBar()->captionLeadsToSignIn());
        store.setUsername(QStringLiteral("coastal.runner"));
        QCOMPARE(view.topBar()->captionText(), QStringLiteral("@coastal.runner"));
        QTest::mouseClick(view.topBar(), Qt::LeftButton, {}, view.topBar()->captionRect().center().toPoint());
        QVERIFY(!view.showSettings());

        // A name too long for the row is shortened before the menu button.
        store.setUsername(QString(80, u'w'));
        QCOMPARE(view.topBar()->captionText(), u'@' + QString(80, u'w'));
        QVERIFY(view.topBar()->captionRect().right() < view.topBar()->menuButton()->x());
    }
};

QTEST_MAIN(TopBarTest)
#include "tst_topbar.moc"
