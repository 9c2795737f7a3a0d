#pragma once

#include "daemon/ActLog.h"
#include "privileged/PrivilegedRemoval.h"

#include <sys/types.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vantry::daemon {

// The user's texts of the removal records.
inline constexpr const char* kOutsideAllowed = "Outside the directories Vantry's helper is allowed to touch.";
inline constexpr const char* kResolvesOutside = "That location resolves outside the directories the helper may touch.";
inline constexpr const char* kNoAcceptedRoot =
    "The helper could not establish which allowed directory that path belongs to.";
inline constexpr const char* kChangedWhileWorking = " changed while the helper was working, so nothing was removed.";
inline constexpr const char* kSystemRefused = "The system refused the helper access to that location.";
inline constexpr const char* kCouldNotRemove = "That item could not be removed.";
inline constexpr const char* kLogBeingWritten = "That log is still being written, so the helper keeps it.";
inline constexpr const char* kLogWrittenToday = "That log was written in the last day, so the helper keeps it.";
inline constexpr const char* kCurrentLog = "That is a log the system still writes; only rotated or old logs go.";
inline constexpr const char* kNoTrashMove =
    "Vantry's helper doesn't move items to the Trash on Linux, so nothing was removed.";

// Screens every path for the target and the caller's uid, then deletes each
// allowed one for good through the safe removal walk, which never leaves the
// file system of the place the item is allowed in (another one on the way or
// inside is denied). A Linux Trash item's ".trashinfo" goes with it. One
// record per distinct path: refused paths first, then the allowed ones in
// their order. Moves to the Trash (permanent false) are refused: the helper
// has no Trash of its own; system logs go only by the live-log rule. Every
// removal is one act line; whatever was not removed is one summary line.
nlohmann::json removePaths(const std::vector<std::string>& paths, PrivilegedRemoval::Target target, bool permanent,
                           const Actor& actor);

// Totals the allocated bytes and the number of regular files below each
// distinct path the measurement rules allow for the caller, without entering
// another file system; a path reached only across one is refused.
nlohmann::json measurePaths(const std::vector<std::string>& paths, const Actor& actor);

}  // namespace vantry::daemon
