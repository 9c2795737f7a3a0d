#pragma once

#include "running/AppCondition.h"
#include "running/RunningApp.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The measure the board ranks its tiles by.
enum class RunningReading { memory, processor, battery };

// The size a tile takes on the board: double for apps running without the
// user, single for active ones, half for quiet ones.
enum class AppTileSize { doubleSize, single, half };

// One running app as a tile. What the strips read: the app, its condition,
// the memory it holds (formatted) and the tile's size; the board's sentences,
// readings and charts come with the board itself.
struct AppTile {
    RunningApp app;
    AppCondition condition;
    std::string value;  // formatSizeGB of the resident memory
    AppTileSize size = AppTileSize::half;
    // The condition in a few words: "Playing", "You were just in it",
    // "Working"; none for a quiet app. (Forgotten and awake apps are told by
    // date phrases that come with the board.)
    std::optional<std::string> shortSentence;

    bool needsAttention() const { return condition.needsAttention(); }
    friend bool operator==(const AppTile&, const AppTile&) = default;
};

// One tile per app, in the board's order: running-without-you first, then
// active, then quiet; within a group the heaviest by the reading first, a
// paused app after every unpaused one; equal keys by name as a file manager
// lists names. Pure.
std::vector<AppTile> composeAppTiles(const std::vector<RunningApp>& apps, const AppBentoEvidence& evidence,
                                     RunningReading reading, Date now);

// How many tiles fit a strip `width` points wide: tiles of 164 on a 180
// pitch, 205 for the paused slot, at least one column; when not everything
// fits one slot (of at least two) goes to an overflow tile.
struct RunningStripFit {
    int shown = 0;       // running tiles shown
    int pausedSlot = 0;  // 1 when a paused tile is shown
    bool overflows = false;
    int hidden = 0;      // apps the overflow tile stands for
    friend bool operator==(const RunningStripFit&, const RunningStripFit&) = default;
};
RunningStripFit fitStripTiles(double width, int running, int paused);

}  // namespace vantry
