#pragma once

#include <QRect>

class QAbstractButton;

// Small buttons answer the pointer in an area of at least 24 by 24 pixels round their centre, as
// WCAG's minimum target size asks, without changing how or where they are drawn: a press that
// lands next to one, on nothing else that takes clicks, goes to the button.
namespace HitArea {

constexpr int minimumSide = 24;

void extend(QAbstractButton* button);
// Where the button answers the pointer, in global coordinates.
QRect of(const QAbstractButton* button);

} // namespace HitArea
