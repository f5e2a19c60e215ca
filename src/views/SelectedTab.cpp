#include "views/SelectedTab.h"

#include "store/Statistics.h"
#include "store/Store.h"

QString SelectedTab::name(Tab tab)
{
    switch (tab) {
    // Tab labels, lower case, each followed by its count; at most about 12 characters.
    case Tab::posted:
        //: The tab of the posts shared to the followers
        return tr("posted");
    case Tab::trials:
        //: The tab of the trial reels (reels shown to non-followers first)
        return tr("trial reels");
    }
    Q_UNREACHABLE();
}

QList<Post> SelectedTab::postsOf(const QList<Post>& posts, Tab tab)
{
    const bool wantTrials = tab == Tab::trials;
    QList<Post> shown;
    for (const Post& post : posts) {
        if (post.isTrial != wantTrials)
            continue;
        shown.append(post);
        if (shown.size() == perTab)
            break;
    }
    return shown;
}

SelectedTab::SelectedTab(const Store& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    connect(&store, &Store::postsChanged, this, &SelectedTab::recompute);
    recompute();
}

void SelectedTab::setTab(Tab tab)
{
    if (m_tab == tab)
        return;
    m_tab = tab;
    recompute();
    Q_EMIT tabChanged();
}

void SelectedTab::recompute()
{
    QList<Post> posts = postsOf(m_store.posts(), m_tab);
    m_postedCount = m_tab == Tab::posted ? posts.size() : postsOf(m_store.posts(), Tab::posted).size();
    m_trialCount = m_tab == Tab::trials ? posts.size() : postsOf(m_store.posts(), Tab::trials).size();
    m_median = Statistics::median(posts);
    m_medianSkip = Statistics::medianSkip(posts);
    m_usesViews = Statistics::usesViews(posts);
    m_posts = std::move(posts);
    Q_EMIT figuresChanged();
}
