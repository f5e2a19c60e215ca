#pragma once

#include <functional>

class QMenu;
class QObject;

// What both menus offer, the tray item's and the panel's ···, in one order and one wording.
namespace AppMenu {

struct Actions {
    std::function<void()> refresh;
    std::function<void()> settings;
    std::function<void()> history = nullptr; // the panel's menu only: the tray has no page to show
    std::function<void()> quit;
};

// Appends "Refresh now", "Settings…", "History" when there is a function for it, a separator and
// "Quit Tallywick"; each action calls its function while `context` lives.
void addTo(QMenu& menu, QObject* context, Actions actions);
// Sets the texts of the entries addTo() made again, in the language now installed.
void retranslate(QMenu& menu);

// The panel's dark menu look: no icon gutter, the item under the pointer in the accent colour.
void applyStyle(QMenu& menu);

} // namespace AppMenu
