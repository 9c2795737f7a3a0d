#pragma once

#include "ui/ViewEnvironment.h"

class QWidget;

namespace vantry {

// The top-levels' side of the kit's environment: every window, dialog,
// sheet, popover, menu and tooltip takes the Qt palette of its environment
// (`qtPalette`) when it shows and at each change of the base or of an
// override above it, so its stock widgets and its ground follow the scheme
// its kit widgets draw in. KitEnvironment calls these; no view sets a
// window's palette itself. Main thread only.
namespace KitWindows {

// How the environment of a window is read (KitEnvironment::of), handed in
// so the windows' side needs nothing of the environment's.
using EnvironmentOf = ViewEnvironment (*)(const QWidget* widget);

// Gives `root`'s window and every window inside it (a dialog or menu
// parented to one of its widgets) the palette of its environment; every
// top-level when `root` is null (a view made without a parent counts until
// it is placed).
void dress(QWidget* root, EnvironmentOf environmentOf);
// The same for one window (when it shows). A window whose palette was set
// by hand keeps it.
void dressOne(QWidget* window, EnvironmentOf environmentOf);
// A widget dressed while it was a window of its own and now placed inside
// one drops that palette and takes its window's.
void placed(QWidget* widget);

}  // namespace KitWindows

}  // namespace vantry
