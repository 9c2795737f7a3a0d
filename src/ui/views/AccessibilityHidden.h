#pragma once

class QWidget;

namespace vantry {

// Takes a widget that only decorates (a thumbnail beside its file's name, a
// layer that only animates) out of what assistive technology sees: it
// reports itself invisible and no children, and takes no focus (a stop a
// screen reader cannot speak). Set before the widget is shown.
void hideFromAccessibility(QWidget* widget);
bool isHiddenFromAccessibility(const QWidget* widget);

}  // namespace vantry
