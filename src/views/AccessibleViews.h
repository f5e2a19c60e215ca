#pragma once

class QWidget;

// What a screen reader learns about the painted views: one QAccessibleInterface per painted
// control, answering name, role, state and actions with the texts the views paint.
namespace AccessibleViews {

// Registers the interfaces with Qt. Linking the views does it before main; later calls do nothing.
void install();

// Tells a listening reader what changed in `root` and the views under it since the last call:
// names, selected and shown states, and an error that appeared. Nothing while no reader listens.
void update(QWidget* root);

// Tells a reader what `root` and the views under it showed before their window became active,
// which it did not heed then: an error already showing. Each error once.
void activated(QWidget* root);

} // namespace AccessibleViews
