#include "graph/Demo.h"
#include "store/Store.h"
#include "support/Posts.h"
#include "views/SelectedTab.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace {

// n posts "p0".."p(n-1)"; the ids in `trials` are trial reels.
QList<Post> numberedPosts(int n, QSet<int> trials = {})
{
    QList<Post> posts;
    for (int i = 0; i < n; ++i)
        posts.append(TestSupport::post(QStringLiteral("p%1").arg(i), 0, std::nullopt, trials.contains(i)));
    return posts;
}

QStringList ids(const QList<Post>& posts)
{
    QStringList result;
    for (const Post& post : posts)
        result.append(post.id);
    return result;
}

} // namespace

// The panel's tab: which posts it shows and their typical figures, worked out on each change.
class SelectedTabTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void postsPerTab_data()
    {
        QTest::addColumn<QList<Post>>("posts");
        QTest::addColumn<QStringList>("posted");
        QTest::addColumn<QStringList>("trials");
        QStringList first12;
        for (int i : {0, 1, 2, 3, 5, 6, 7, 8, 9, 11, 12, 13})
            first12.append(QStringLiteral("p%1").arg(i));
        QTest::newRow("40 posts, 3 trials")
            << numberedPosts(40, {4, 10, 39}) << first12 << QStringList{"p4", "p10", "p39"};
        QStringList twelve;
        for (int i = 0; i < 12; ++i)
            twelve.append(QStringLiteral("p%1").arg(i));
        QTest::newRow("exactly 12") << numberedPosts(12) << twelve << QStringList{};
        QTest::newRow("13 drops the last") << numberedPosts(13) << twelve << QStringList{};
    }
    void postsPerTab()
    {
        QFETCH(QList<Post>, posts);
        QFETCH(QStringList, posted);
        QFETCH(QStringList, trials);
        QCOMPARE(ids(SelectedTab::postsOf(posts, Tab::posted)), posted);
        QCOMPARE(ids(SelectedTab::postsOf(posts, Tab::trials)), trials);
    }

    void demoPostsSplitIntoTabs()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        SelectedTab tab(store);
        QCOMPARE(ids(tab.posts()),
                 (QStringList{"demo1", "demo3", "demo4", "demo5", "demo6", "demo7", "demo9", "demo11"}));
        tab.setTab(Tab::trials);
        QCOMPARE(ids(tab.posts()), (QStringList{"demo0", "demo2", "demo8", "demo10"}));
    }

    void demoStatisticsPerTab()
    {
        Store store(false);
        store.setPosts(Demo::posts());
        SelectedTab tab(store);
        // Posted views: 8300 12900 14100 19400 | 27600 31000 91700 156000.
        QCOMPARE(tab.median(), (19400 + 27600) * 0.5);
        QCOMPARE(tab.medianSkip(), std::optional<double>(39));
        QVERIFY(tab.usesViews());
        QCOMPARE(tab.count(Tab::posted), 8);
        QCOMPARE(tab.count(Tab::trials), 4);

        QSignalSpy figures(&tab, &SelectedTab::figuresChanged);
        tab.setTab(Tab::trials); // 9800 11200 | 23400 48200
        QCOMPARE(figures.count(), 1);
        QCOMPARE(tab.median(), (11200 + 23400) * 0.5);
        QCOMPARE(tab.medianSkip(), std::optional<double>(33));
        QCOMPARE(tab.posts().size(), 4);

        // New posts are figured once, at once, whichever tab is selected.
        const QList<Post> fewer = Demo::posts().mid(0, 6);
        store.setPosts(fewer);
        QCOMPARE(figures.count(), 2);
        QCOMPARE(tab.posts().size(),
                 std::count_if(fewer.cbegin(), fewer.cend(), [](const Post& post) { return post.isTrial; }));
    }

    void announcesOnlyChanges()
    {
        Store store(false);
        SelectedTab selected(store);
        QSignalSpy tab(&selected, &SelectedTab::tabChanged);
        selected.setTab(Tab::posted);
        QCOMPARE(tab.count(), 0);
        selected.setTab(Tab::trials);
        selected.setTab(Tab::trials);
        QCOMPARE(tab.count(), 1);
    }
};

QTEST_GUILESS_MAIN(SelectedTabTest)
#include "tst_selectedtab.moc"
