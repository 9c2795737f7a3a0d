#pragma once

#include "running/RunningApp.h"

#include <QMenu>

#include <functional>

namespace vantry {

// The commands offered for one running app, in a tile's ellipsis menu and
// its context menu: "Resume <name>" when any of its processes is paused,
// else "Pause <name>" when any may be paused, else neither; "Quit <name>"
// (destructive, its symbol in red); a divider; "Show details" when offered;
// "Show in Files". Rebuilt from the record each time, so the items follow
// the app's pause state.
struct RunningAppCommands {
    std::function<void()> pause;
    std::function<void()> resume;
    std::function<void()> confirmQuit;
    std::function<void()> reveal;
    std::function<void()> details;  // no "Show details" item when empty

    // Adds the items to `menu` (a new menu when none is given).
    QMenu* build(const RunningApp& app, QMenu* menu = nullptr) const;
};

}  // namespace vantry
