#pragma once

#include <vector>

class QWidget;

namespace vantry {

// The panes of a window that the keyboard moves between, as GTK apps do:
// F6 goes to the next pane (Shift+F6 the one before), to the control that
// had the focus there last, else to its first; Tab walks each pane's
// controls in the window's focus order and then goes on to the next pane,
// so a pane whose rows take one stop (a list moved through by its arrows)
// is left in one Tab. A default button answers Return only while the focus
// is in its own pane. Main thread only.
namespace FocusPanes {

// Marks `pane` as one of its window's panes.
void mark(QWidget* pane);
// The pane `widget` lies in (the nearest marked ancestor, itself
// included); null when it lies in none.
QWidget* paneOf(const QWidget* widget);

// The controls of `pane` that Tab stops at now, in the window's focus order.
std::vector<QWidget*> stops(const QWidget* pane);

// Moves the focus to the next (or previous) pane of `panes` from the one
// holding it (from before the first when none does); panes with nowhere to
// stop are passed over. False when no pane has anywhere.
bool cycle(const std::vector<QWidget*>& panes, bool forward);
// Moves the focus to the next (or previous) stop across `panes` in their
// order, wrapping at the ends. False when the focus is in none of them,
// so the window's own order applies.
bool tab(const std::vector<QWidget*>& panes, bool forward);

// Notes that `widget` has the focus now: the control F6 brings its pane back to.
void remember(QWidget* widget);
// Scrolls the areas around `target` so it shows whole, clear of a bar that
// floats over an area's edge: where the keyboard's focus has gone.
void reveal(QWidget* target);

}  // namespace FocusPanes

}  // namespace vantry
