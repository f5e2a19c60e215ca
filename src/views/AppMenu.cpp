#include "views/AppMenu.h"

#include "views/Theme.h"

#include <QColor>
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

void applyStyle(QMenu& menu)
{
    menu.setFont(Theme::font(Theme::controlFontSize));
    Theme::followContrast(&menu, [menu = &menu] {
        menu->setPalette(Theme::darkPalette());
        menu->setStyleSheet(
            QStringLiteral("QMenu { background: %1; border: 1px solid %2; padding: 4px; }"
                           "QMenu::item { color: %3; padding: 3px 18px 3px 12px; border-radius: 4px; }"
                           "QMenu::item:selected { background: %4; color: white; }"
                           "QMenu::separator { height: 1px; background: %2; margin: 4px 8px; }")
                .arg(QColor(Theme::menuFace).name(), QColor(Theme::menuBorder).name(),
                     QColor(Theme::controlText).name(), QColor(Theme::blueMenuHighlight).name()));
    });
}

} // namespace AppMenu
