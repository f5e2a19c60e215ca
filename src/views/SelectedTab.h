#pragma once

#include "graph/Post.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class Store;

enum class Tab { posted, trials };

// The panel's tab and what the panel shows of it: its posts and their typical figures. They are
// worked out once for each change of the store's posts or of the tab, not on every read.
class SelectedTab : public QObject {
    Q_OBJECT

public:
    static constexpr int perTab = 12;

    static QList<Tab> all() { return {Tab::posted, Tab::trials}; }
    // The tab's label.
    static QString name(Tab tab);
    // At most perTab of `posts` that belong to `tab`, in order.
    static QList<Post> postsOf(const QList<Post>& posts, Tab tab);

    explicit SelectedTab(const Store& store, QObject* parent = nullptr);

    Tab tab() const { return m_tab; }
    void setTab(Tab tab);

    // Of the selected tab.
    const QList<Post>& posts() const { return m_posts; }
    double median() const { return m_median; }
    std::optional<double> medianSkip() const { return m_medianSkip; }
    bool usesViews() const { return m_usesViews; }
    // How many posts a tab shows, for its label.
    qsizetype count(Tab tab) const { return tab == Tab::trials ? m_trialCount : m_postedCount; }

Q_SIGNALS:
    void tabChanged();
    // The posts or figures above changed, with the tab or with the store's posts.
    void figuresChanged();

private:
    void recompute();

    const Store& m_store;
    Tab m_tab = Tab::posted;
    QList<Post> m_posts;
    double m_median = 0;
    std::optional<double> m_medianSkip;
    bool m_usesViews = false;
    qsizetype m_postedCount = 0;
    qsizetype m_trialCount = 0;
};
