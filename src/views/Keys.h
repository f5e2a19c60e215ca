#pragma once

#include <QKeyEvent>

namespace Keys {

// Return and Enter act on a focused button as Space does; a held key acts once.
inline bool activates(const QKeyEvent& event)
{
    const bool key = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    return key && !event.isAutoRepeat() && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace Keys
