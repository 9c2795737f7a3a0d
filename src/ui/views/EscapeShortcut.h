#pragma once

#include <QShortcut>

class QWidget;

namespace vantry {

// The kit's Escape bindings (a sheet's dismiss, a frame's Cancel, a strip's
// Cancel). Qt runs none of several shortcuts that match one key at once, so
// a frame shown inside a sheet would leave Escape doing nothing; these
// bindings settle such a tie among themselves: the one whose widget most
// closely holds the focus runs, else the most deeply nested one. Main
// thread only.
namespace EscapeShortcut {

// An Escape shortcut on `owner` in `context`, owned by `owner`; connect to
// its `activated` as to any QShortcut's.
QShortcut* make(QWidget* owner, Qt::ShortcutContext context);

// Runs the Escape binding `owner` itself holds, as if Escape had reached it
// (for a container that passes its own Escape on to what it shows); false
// when `owner` holds none.
bool triggerOwn(QWidget* owner);

}  // namespace EscapeShortcut

}  // namespace vantry
