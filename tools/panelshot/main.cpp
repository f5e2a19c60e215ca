// panelshot OUTPUT-FOLDER [DPR [TEXT-SIZE [LANGUAGE] [high-contrast]]]: pictures of the panel content on
// black, one PNG per state (TEXT-SIZE "default", "large" or "larger"; LANGUAGE "de", "ar", "en_XA"...). Run
// it in a throwaway home (the error state stores a token):
//   tests/support/run-isolated.sh build/bin/panelshot /tmp/shots
// With PANELSHOT_GEOMETRY set it also prints where every child widget of the panel sits.
#include "base/Translations.h"
#include "desktop/DesktopServices.h"
#include "desktop/Keychain.h"
#include "graph/Demo.h"
#include "store/Store.h"
#include "views/Animation.h"
#include "views/CapsuleButton.h"
#include "views/LinkButton.h"
#include "views/PanelView.h"
#include "views/Render.h"
#include "views/SettingsView.h"
#include "views/TabBar.h"
#include "views/Theme.h"
#include "views/TopBar.h"

#include <QMenu>

#include <QLineEdit>

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QTimer>

#include <cstdio>

namespace {

void save(const QImage& panel, const QString& path)
{
    // On black, as the notch container shows it, with a margin to see the edges.
    const qreal dpr = panel.devicePixelRatio();
    // Image sizes are in device pixels, so the margin of 20 logical pixels a side is scaled too:
    // at a ratio of 2, a panel 1520 pixels wide gets a canvas of 1600.
    QImage canvas(panel.size() + QSize(40, 40) * dpr, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter starts, so that the positions below are in logical pixels.
    canvas.setDevicePixelRatio(dpr);
    canvas.fill(QColor(40, 40, 40));
    QPainter painter(&canvas);
    painter.fillRect(QRectF(QPointF(20, 20), panel.deviceIndependentSize()), Qt::black);
    painter.drawImage(QPointF(20, 20), panel);
    painter.end();
    canvas.save(path);
    std::printf("%s\n", qPrintable(path));
}

// Runs a task to its end from ordinary code by spinning a local event loop, and returns only once
// the task has finished.
void wait(QCoro::Task<void> task)
{
    QEventLoop loop;
    bool done = false;
    // The lambda takes everything as parameters because a coroutine keeps those in its frame,
    // while captures would stay in the lambda object. The references are fine: wait() outlives the
    // coroutine's use of them.
    auto runner = [](QCoro::Task<void> t, bool& finished, QEventLoop& l) -> QCoro::Task<void> {
        co_await std::move(t);
        finished = true;
        l.quit();
    }(std::move(task), done, loop);
    // The task may finish before the loop starts. quit() has no effect on a loop that isn't
    // running, so without this check exec() would never return.
    if (!done)
        loop.exec();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const qreal dpr = argc > 2 ? QString::fromLocal8Bit(argv[2]).toDouble() : 2.0;
    const QString textSize = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    if (textSize == u"large")
        Theme::setTextSize(Theme::TextSize::large);
    else if (textSize == u"larger")
        Theme::setTextSize(Theme::TextSize::larger);
    // A language to speak ("de", "ar"), the system's when none is named, and the high-contrast look.
    QString language;
    for (int i = 4; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == u"high-contrast")
            Theme::setIncreaseContrast(true);
        else
            language = argument;
    }
    Translations::apply(language);
    QDir().mkpath(folder);
    Animations::setInstant(true);

    Store store(/*autoload=*/false);
    store.setPosts(Demo::posts());
    store.setUsername(QStringLiteral("demo"));
    store.setLastUpdated(QDateTime::currentDateTimeUtc().addSecs(-300));

    const QImage posted = renderPanel(store, {}, dpr);
    if (qEnvironmentVariableIsSet("PANELSHOT_GEOMETRY")) {
        PanelView view(store);
        renderWidget(view, dpr);
        for (QWidget* child : view.findChildren<QWidget*>())
            std::printf("%-16s %4d %4d %4d %4d\n", child->metaObject()->className(), child->geometry().x(),
                        child->geometry().y(), child->width(), child->height());
        std::printf("panel %d x %d\n", view.width(), view.height());
    }
    save(posted, folder + "/posted.png");
    // Close-ups of the hero's right column and of the first tiles, four times enlarged.
    for (const auto& [name, area] :
         {std::pair{"zoom-hero", QRect(380, 50, 330, 200)}, std::pair{"zoom-tiles", QRect(40, 300, 330, 200)},
          std::pair{"zoom-bar", QRect(40, 760, 680, 90)}}) {
        QImage crop = posted.copy(area).scaled(area.size() * 2, Qt::KeepAspectRatio, Qt::FastTransformation);
        crop.setDevicePixelRatio(1);
        QImage canvas(crop.size(), QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::black);
        QPainter(&canvas).drawImage(0, 0, crop);
        canvas.save(folder + "/" + name + ".png");
    }
    const QList<Post> postedPosts = SelectedTab::postsOf(store.posts(), Tab::posted);
    save(renderPanel(store, {postedPosts.at(2), false}, dpr), folder + "/hovered.png");
    save(renderPanel(store, {postedPosts.at(3), false}, dpr), folder + "/hovered-best.png");
    save(renderPanel(store, {std::nullopt, true}, dpr), folder + "/settings.png");
    {
        // The token entry open, and the tab switch caught halfway.
        PanelView view(store);
        view.setShowSettings(true);
        view.settingsView()->tokenOptionButton()->click();
        view.settingsView()->tokenField()->setText(QStringLiteral("IGsecret"));
        view.resize(view.sizeHint());
        save(renderWidget(view, dpr), folder + "/settings-token.png");
    }
    {
        // The menu, and a sign-in waiting for the browser.
        PanelView view(store);
        QMenu* menu = view.topBar()->menu();
        menu->ensurePolished();
        save(renderWidget(*menu, dpr), folder + "/menu.png");
        qputenv("TALLYWICK_RELAY_URL", "http://127.0.0.1:9/relay");
        DesktopServices::setUrlOpener([](const QUrl&) { return true; });
        auto waiting = store.signIn();
        while (!store.isSigningIn())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        view.setShowSettings(true);
        view.resize(view.sizeHint());
        save(renderWidget(view, dpr), folder + "/settings-waiting.png");
        store.cancelSignIn();
        wait(std::move(waiting));
    }
    {
        Animations::setInstant(false);
        PanelView view(store);
        view.resize(view.sizeHint());
        renderWidget(view, dpr);
        view.tabBar()->button(Tab::trials)->click();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 45)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        save(renderWidget(view, dpr), folder + "/tab-switch-midway.png");
        Animations::setInstant(true);
    }
    save(renderPanel(store, {std::nullopt, false, Tab::trials}, dpr), folder + "/trials.png");

    // An empty trials tab.
    store.setPosts(postedPosts);
    save(renderPanel(store, {std::nullopt, false, Tab::trials}, dpr), folder + "/empty.png");
    store.setPosts(Demo::posts());

    // Signed in with a Graph API that cannot be reached: the refresh fails with a message.
    qputenv("TALLYWICK_INSTAGRAM_GRAPH_URL", "http://127.0.0.1:9");
    qputenv("TALLYWICK_FACEBOOK_GRAPH_URL", "http://127.0.0.1:9");
    wait([]() -> QCoro::Task<void> { co_await Keychain::save(QStringLiteral("IGpanelshot")); }());
    wait(store.refresh());
    // Signed in, and nothing has come from Instagram yet: no demo numbers pass for the account's.
    save(renderPanel(store, {}, dpr), folder + "/waiting.png");
    // An account's posts on show when a later refresh fails.
    store.setPosts(Demo::posts());
    store.setUsername(QStringLiteral("coastal.runner"));
    std::printf("error: %s\n", qPrintable(store.errorMessage().value_or(QStringLiteral("(none)"))));
    save(renderPanel(store, {}, dpr), folder + "/error.png");
    save(renderPanel(store, {std::nullopt, true}, dpr), folder + "/settings-signed-in.png");
    return 0;
}
