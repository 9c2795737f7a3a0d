#pragma once

#include "base/Dates.h"
#include "overview/DayHour.h"
#include "running/AppAccent.h"
#include "ui/Color.h"
#include "ui/MetricInstrument.h"

#include <unicode/calendar.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The awake card's picture of today: 24 hour cells tinted by the app that
// held the computer awake, the matching timeline slots, who holds it and
// for how long.
namespace DayStrip {

// The app a process belongs to: its name and the path whose icon stands for it.
struct HolderIdentity {
    std::string name;
    std::optional<std::string> iconPath;
    friend bool operator==(const HolderIdentity&, const HolderIdentity&) = default;
};

// The running app with that pid, or nothing when the process is no app.
using AppLookup = std::function<std::optional<HolderIdentity>(std::int32_t pid)>;
// The accent of the icon at a path (sampled once per path by the caller's cache).
using AccentLookup = std::function<std::optional<AppAccent>(const std::string& path)>;

// 24 cells, hour 0 first: awake hours (from the hour of `since`, or from
// midnight when it began before today, up to now) in the holder's tint,
// asleep hours faint, hours to come fainter.
std::vector<DayHour> dayHours(std::optional<Date> since, const std::optional<std::string>& holderName,
                              const std::optional<std::string>& iconPath, Date now, const icu::Calendar& calendar,
                              const AccentLookup& accents);
// 24 slots: ahead after now; on when the hour ends after `since`; else off.
std::vector<MetricSlot> awakeSlots(std::optional<Date> since, Date now, const icu::Calendar& calendar);

// The app's name and icon path when the pid is an app's, else the process
// name and no icon.
HolderIdentity holderIdentity(std::int32_t pid, const std::string& processName, const AppLookup& apps);
// The live lookup: the process's app bundle, else the desktop entry it runs
// as (its app scope, else its Exec=), named by the entry's Name=.
AppLookup liveAppLookup();

// "1h 30m" from an hour on, else "12m" (seconds rounded, halves away from 0).
std::string holdDuration(double seconds);
// "Kept awake since 9:41 AM" today; "Kept awake since yesterday" under two
// days held; else "Kept awake for 3 days".
std::string awakeSentence(Date since, Date now, const icu::Calendar& calendar, double heldSeconds);
// The locale's preferred hour for a date ("9 AM", "09").
std::string hourText(Date date, const icu::Calendar& calendar);

// The app's accent with hues of 20°-65° moved out to 14° or 71°; nothing
// when the icon has no accent.
std::optional<Color> tint(const std::string& bundlePath, const AccentLookup& accents);

}  // namespace DayStrip

}  // namespace vantry
