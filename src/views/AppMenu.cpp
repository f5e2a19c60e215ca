#include "views/AppMenu.h"

#include "views/Theme.h"

#include <QColor>
#include <QMenu>

#include <utility>

namespace AppMenu {

void addTo(QMenu& menu, QObject* context, Actions actions)
{
    menu.addAction(QStringLiteral("Refresh now"), context, std::move(actions.refresh));
    menu.addAction(QStringLiteral("Settings…"), context, std::move(actions.settings));
    if (actions.history)
        menu.addAction(QStringLiteral("History"), context, std::move(actions.history));
    menu.addSeparator();
    menu.addAction(QStringLiteral("Quit Tallywick"), context, std::move(actions.quit));
}

void applyStyle(QMenu& menu)
{
    menu.setPalette(Theme::darkPalette());
    menu.setFont(Theme::font(Theme::controlFontSize));
    menu.setStyleSheet(
        QStringLiteral("QMenu { background: %1; border: 1px solid %2; padding: 4px; }"
                       "QMenu::item { color: %3; padding: 3px 18px 3px 12px; border-radius: 4px; }"
                       "QMenu::item:selected { background: %4; color: white; }"
                       "QMenu::separator { height: 1px; background: %2; margin: 4px 8px; }")
            .arg(QColor(Theme::menuFace).name(), QColor(Theme::menuBorder).name(),
                 QColor(Theme::controlText).name(), QColor(Theme::blueMenuHighlight).name()));
}

} // namespace AppMenu
