#pragma once

#include "running/AppTile.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The sentences above the board, always about every composed tile: how many
// apps are open ("<n> apps are open.", "1 app is open."), how many of them run without the user (none when none
// does), and the memory they hold ("It holds …" for one app, "Together they
// hold …" for more; none with no app, or while the installed memory is
// unknown, 0 or less).
struct AppBentoHeadline {
    std::string lead;
    std::optional<std::string> tail;
    std::optional<std::string> total;

    static AppBentoHeadline compose(const std::vector<AppTile>& tiles, double installedGB);
    friend bool operator==(const AppBentoHeadline&, const AppBentoHeadline&) = default;
};

// The board's counts: ruled apps (none in this system) and apps with a
// paused process.
struct AppBentoLedger {
    int ruled = 0;
    int paused = 0;

    static AppBentoLedger tally(const std::vector<AppTile>& tiles);
    // "1 app is paused." / "<n> apps are paused." from one paused app on,
    // else nothing.
    std::optional<std::string> pausedLine() const;
    // "Resume it" for one, "Resume them all" for more, else nothing.
    std::optional<std::string> resumeTitle() const;
    friend bool operator==(const AppBentoLedger&, const AppBentoLedger&) = default;
};

}  // namespace vantry
