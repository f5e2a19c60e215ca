#pragma once

#include "store/Store.h"
#include "views/Animation.h"
#include "views/Theme.h"

#include <QList>
#include <QWidget>

class CapsuleButton;

// One capsule button per tab with the tab's post count. The selection glides between them.
class TabBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int durationMs = Theme::tabs.durationMs;

    explicit TabBar(Store& store, QWidget* parent = nullptr);

    // Follows the store's tab; `animated` glides the capsule and colours over durationMs.
    void showStore(bool animated);

    double contentHeight() const;
    CapsuleButton* button(Store::Tab tab) const;
    Store::Tab selectedTab() const { return m_store.tab(); }

Q_SIGNALS:
    void tabClicked(Store::Tab tab);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restyle();
    void placeButtons();

    Store& m_store;
    QList<CapsuleButton*> m_buttons; // in the order of Store::allTabs()
    Animations::Simple m_selection;  // index of the selected tab, fractional while gliding
    double m_selected = 0;
};
