#pragma once

#include "model/AppleEventsOutcome.h"
#include "platform/CommandRunner.h"
#include "platform/DesktopApplications.h"
#include "platform/LoginItem.h"

#include <string>
#include <vector>

namespace vantry {

// The result of one AppleScript run through osascript.
struct AppleEventsResult {
    std::string out;  // standard output, trimmed
    AppleEventsOutcome outcome;

    friend bool operator==(const AppleEventsResult&, const AppleEventsResult&) = default;
};

// The login items read, with the outcome of the System Events run.
struct LoginItemScan {
    std::vector<LoginItem> items;
    AppleEventsOutcome outcome;

    friend bool operator==(const LoginItemScan&, const LoginItemScan&) = default;
};

namespace AppsScanner {

// The script that lists System Events' login items, one "name|||path" line each.
const std::string& loginItemsScript();

// Runs an AppleScript through osascript (the script is one argument, never
// part of a shell line) and classifies the run.
AppleEventsResult runAppleScript(CommandRunner& runner, const std::string& script);

// The login items System Events lists, followed by the session's XDG
// autostart entries; one item per name (letter case ignored, the first
// wins), sorted by lower-cased name. The outcome is the System Events run's
// (on Linux osascript is missing and the outcome is `failed`; the autostart
// entries are listed all the same).
LoginItemScan listLoginItems(CommandRunner& runner, const DesktopApplications::Folders& folders);

// The items of the script's output lines, before the autostart entries.
std::vector<LoginItem> parseLoginItemLines(const std::string& output);

}  // namespace AppsScanner

}  // namespace vantry
