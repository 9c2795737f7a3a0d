#pragma once

#include "base/RawEnum.h"
#include "model/WidgetSize.h"
#include "running/AppCondition.h"
#include "running/RunningApp.h"

#include <unicode/calendar.h>

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The measure the board ranks its tiles by and leads with.
enum class RunningReading { memory, processor, battery };
template <>
struct RawNames<RunningReading> {
    static constexpr std::array names{"memory", "processor", "battery"};
};

// The size a tile takes on the board: double for apps running without the
// user, single for active ones, half for quiet ones.
enum class AppTileSize { doubleSize, single, half };
template <>
struct RawNames<AppTileSize> {
    static constexpr std::array names{"double", "single", "half"};
};

// Columns by rows on the board's lattice: 2 x 2, 1 x 2, 1 x 1.
BentoSpan span(AppTileSize size);

// One reading on a tile: a value over (or beside) its caption. A judgement
// is a verdict in words (the battery's "A little") rather than a measure.
struct AppTileReading {
    std::string value;
    std::string caption;
    bool isJudgement = false;
    friend bool operator==(const AppTileReading&, const AppTileReading&) = default;
};

// What closing the app gives, as the face and the back word it.
struct AppPayoff {
    std::string onFace;
    std::string onBack;
    friend bool operator==(const AppPayoff&, const AppPayoff&) = default;
};

// The small chart a tile draws: the hours since a moment, today's awake
// hours, a trail of processor readings, a fixed waveform, a working ring, or
// nothing.
struct AppInstrument {
    enum class Kind { since, awake, trail, waveform, ring, none };
    Kind kind = Kind::none;
    double hoursAgo = 0;         // since
    std::vector<double> values;  // awake: one per hour from midnight; trail: the points
    static AppInstrument since(double hoursAgo) { return {Kind::since, hoursAgo, {}}; }
    static AppInstrument awake(std::vector<double> hours) { return {Kind::awake, 0, std::move(hours)}; }
    static AppInstrument trail(std::vector<double> points) { return {Kind::trail, 0, std::move(points)}; }
    static AppInstrument of(Kind kind) { return {kind, 0, {}}; }
    friend bool operator==(const AppInstrument&, const AppInstrument&) = default;
};

// One running app as a tile: what it is doing, the two readings it leads
// with, what closing it gives, when it was last in front, the condition told
// long and short, its chart, the memory it holds and its size.
struct AppTile {
    RunningApp app;
    AppCondition condition;
    AppTileReading lead;
    std::optional<AppTileReading> second;
    std::optional<AppPayoff> payoff;
    std::optional<std::string> note;
    std::optional<std::string> sentence;
    AppInstrument instrument;
    std::string value;  // formatSizeGB of the resident memory
    AppTileSize size = AppTileSize::half;
    std::optional<std::string> shortSentence;

    // Forgotten or keeping the computer awake: the app runs without the user.
    bool needsAttention() const { return condition.needsAttention(); }
    bool isRunningWithoutYou() const { return needsAttention(); }
    bool isPaused() const { return !app.pause.paused.empty(); }
    const std::string& id() const { return app.bundlePath; }
    friend bool operator==(const AppTile&, const AppTile&) = default;
};

// One tile per app, in the board's order: running-without-you first, then
// active, then quiet; within a group the heaviest by the reading first, a
// paused app after every unpaused one; equal keys by name as a file manager
// lists names. Dates are told in `calendar`. Pure.
std::vector<AppTile> composeAppTiles(const std::vector<RunningApp>& apps, const AppBentoEvidence& evidence,
                                     RunningReading reading, Date now, const icu::Calendar& calendar);
// The same in the current time zone and locale.
std::vector<AppTile> composeAppTiles(const std::vector<RunningApp>& apps, const AppBentoEvidence& evidence,
                                     RunningReading reading, Date now);

// How many tiles fit a strip `width` points wide: tiles of 164 on a 180
// pitch, 221 for the paused group, at least one column; when not everything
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
