#pragma once

#include "base/Dates.h"
#include "model/AppFootprint.h"
#include "model/AppUpdate.h"
#include "model/InstalledApp.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// The values an app's profile shows, from the app and the apps state alone.
namespace AppProfileFacts {

// The app's update: the first whose open path is the bundle's (both
// standardized), else the first whose name key equals the app's (a non-empty key).
std::optional<AppUpdate> pendingUpdate(const InstalledApp& app, const std::vector<AppUpdate>& updates);

// "<developer> · <folder holding the bundle, home as ~>", the developer
// left out when empty.
std::string locationLine(const InstalledApp& app, const std::string& home);

// What a removal would take: the bundle with its bytes, then every
// footprint path a removal can reach (a later path of the same text wins).
std::map<std::string, std::int64_t> removableSizes(const InstalledApp& app, const AppFootprint* footprint,
                                                   bool helperReachable, const std::set<std::string>& outOfReach);
// "Space you can free": the app's known sizes until a footprint exists, then
// the sum of what a removal would take.
std::int64_t spaceYouCanFree(const InstalledApp& app, const AppFootprint* footprint,
                             const std::map<std::string, std::int64_t>& removable);
// The bytes of the selected paths that a removal can take.
std::int64_t selectedBytes(const std::set<std::string>& selected, const std::map<std::string, std::int64_t>& removable);
// "<selected>/<candidates> · <size>", the size as formatByteCount writes it.
std::string tally(const std::set<std::string>& selected, const std::map<std::string, std::int64_t>& removable);
// Select all reads "Deselect all" once as many paths are selected as there are candidates.
bool allSelected(const std::set<std::string>& selected, const std::map<std::string, std::int64_t>& removable);

// The last-used recency from whole calendar days: "Today" (below 1, the
// future too), "Yesterday", "<d>d", "<d/30>mo", "<d/365>y".
std::string recencyWord(int days);
// "ago" from two days on; nothing for today and yesterday.
std::optional<std::string> recencyCaption(int days);

}  // namespace AppProfileFacts

}  // namespace vantry
