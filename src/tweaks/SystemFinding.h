#pragma once

#include "tweaks/FindingSeverity.h"
#include "tweaks/ScreenshotFinding.h"
#include "tweaks/SystemGroup.h"

#include <string>
#include <string_view>

namespace vantry {

// One thing in a group of system settings that deserves the user's
// attention: the group, how much it matters, one sentence naming the
// problem and what was read that shows it.
struct SystemFinding {
    SystemGroup group = SystemGroup::screenshots;
    FindingSeverity severity = FindingSeverity::info;
    std::string summary;
    std::string evidence;

    // The group's raw value, ".", and the summary: a list keyed by it holds
    // one finding per summary in a group.
    std::string id() const;

    friend bool operator==(const SystemFinding&, const SystemFinding&) = default;
};

// A screenshot finding as the System page lists it: the screenshots group,
// its severity and evidence, and the sentence naming its kind.
SystemFinding systemFinding(const ScreenshotFinding& finding);
std::string_view screenshotFindingSummary(ScreenshotFindingKind kind);

// The group's label as the user reads it: "Screenshots", "Files", "Panel",
// "Keyboard", "Windows & Dialogs".
std::string_view systemGroupLabel(SystemGroup group);

}  // namespace vantry
