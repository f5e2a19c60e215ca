#include "views/AppMenu.h"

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

} // namespace AppMenu
