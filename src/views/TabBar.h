#pragma once

#include "views/Animation.h"
#include "views/SelectedTab.h"
#include "views/Theme.h"

#include <QList>
#include <QWidget>

class CapsuleButton;

// One capsule button per tab with the tab's post count. The selection glides between them.
class TabBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int durationMs = Theme::tabs.durationMs;

    explicit TabBar(const SelectedTab& tab, QWidget* parent = nullptr);

    // Follows the selected tab; `animated` glides the capsule and colours over durationMs.
    void showStore(bool animated);

    double contentHeight() const;
    CapsuleButton* button(Tab tab) const;
    Tab selectedTab() const { return m_tab.tab(); }

Q_SIGNALS:
    void tabClicked(Tab tab);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restyle();
    void placeButtons();

    const SelectedTab& m_tab;
    QList<CapsuleButton*> m_buttons; // in the order of SelectedTab::all()
    Animations::Simple m_selection;  // index of the selected tab, fractional while gliding
    double m_selected = 0;
};
