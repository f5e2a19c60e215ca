#include "views/AppMenu.h"

#include <QCoreApplication>
#include <QMenu>

#include <utility>

namespace AppMenu {

namespace {

// Which entry an action is, kept in its data so the texts can be set again in another language.
enum class Entry { refresh = 1, settings, history, quit };

QString text(Entry entry)
{
    switch (entry) {
    case Entry::refresh:
        return QCoreApplication::translate("AppMenu", "Refresh now");
    case Entry::settings:
        return QCoreApplication::translate("AppMenu", "Settings…");
    case Entry::history:
        //: The menu entry that opens the shown post's history of views and followers
        return QCoreApplication::translate("AppMenu", "History");
    case Entry::quit:
        return QCoreApplication::translate("AppMenu", "Quit Tallywick");
    }
    return {};
}

void add(QMenu& menu, Entry entry, QObject* context, std::function<void()> action)
{
    menu.addAction(text(entry), context, std::move(action))->setData(int(entry));
}

} // namespace

void addTo(QMenu& menu, QObject* context, Actions actions)
{
    add(menu, Entry::refresh, context, std::move(actions.refresh));
    add(menu, Entry::settings, context, std::move(actions.settings));
    if (actions.history)
        add(menu, Entry::history, context, std::move(actions.history));
    menu.addSeparator();
    add(menu, Entry::quit, context, std::move(actions.quit));
}

void retranslate(QMenu& menu)
{
    for (QAction* action : menu.actions()) {
        if (const int entry = action->data().toInt(); entry > 0)
            action->setText(text(Entry(entry)));
    }
}

} // namespace AppMenu
