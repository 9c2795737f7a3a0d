#pragma once

#include "disk/DiskSelection.h"
#include "model/DesktopSection.h"
#include "model/FeatureFlag.h"
#include "model/Snapshot.h"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The commands of the app's menu bar besides the Go menu's pages. Key
// equivalents are written in the portable key-sequence form, with Ctrl for
// the Command key.
enum class MenuCommand {
    about,
    checkForUpdates,
    settings,
    quit,
    freeUpMemory,
    refresh,
    scanDisk,
    reviewSelectedFiles,
    keepAwake,
    batterySaver,
    arrangeOverviewCards,
    back,
    forward,
    statusWindow,
    statusPanel,
    help,
    sendFeedback,
};

enum class MenuPlace { application, actions, view, go, window, help };

struct MenuCommandSpec {
    MenuCommand command;
    MenuPlace place;
    std::string_view title;
    std::string_view keys;   // empty: no key equivalent
    bool separatorBefore = false;
};

// In declaration order.
inline constexpr std::array<MenuCommandSpec, 17> kMenuCommands{{
    {MenuCommand::about, MenuPlace::application, "About Vantry", ""},
    {MenuCommand::checkForUpdates, MenuPlace::application, "Check for Updates\u2026", ""},
    {MenuCommand::settings, MenuPlace::application, "Settings\u2026", "Ctrl+,"},
    {MenuCommand::quit, MenuPlace::application, "Quit Vantry", "Ctrl+Q", true},
    {MenuCommand::freeUpMemory, MenuPlace::actions, "Free Up Memory", "Ctrl+Shift+F"},
    {MenuCommand::refresh, MenuPlace::actions, "Refresh", "Ctrl+R"},
    {MenuCommand::scanDisk, MenuPlace::actions, "Scan Disk", "Ctrl+Shift+D"},
    {MenuCommand::reviewSelectedFiles, MenuPlace::actions, "Review Selected Files\u2026", "Ctrl+Shift+R"},
    {MenuCommand::keepAwake, MenuPlace::actions, "Keep Awake", "Ctrl+Alt+A", true},
    {MenuCommand::batterySaver, MenuPlace::actions, "Battery Saver\u2026", ""},
    {MenuCommand::arrangeOverviewCards, MenuPlace::view, "Arrange Overview Cards\u2026", "Ctrl+E"},
    {MenuCommand::back, MenuPlace::go, "Back", "Ctrl+["},
    {MenuCommand::forward, MenuPlace::go, "Forward", "Ctrl+]"},
    {MenuCommand::statusWindow, MenuPlace::window, "Status Window", "Ctrl+0"},
    {MenuCommand::statusPanel, MenuPlace::window, "Status Panel", ""},
    {MenuCommand::help, MenuPlace::help, "Vantry Help", "Ctrl+?"},
    {MenuCommand::sendFeedback, MenuPlace::help, "Send Feedback\u2026", ""},
}};

inline constexpr std::string_view kActionsMenuTitle = "Actions";
inline constexpr std::string_view kGoMenuTitle = "Go";

// The product's help page.
inline constexpr std::string_view kHelpPageURL = "https://dunmarrow.com/help";

// What "Free Up Memory" (and the free-memory intent) says when nothing can
// be reclaimed safely.
inline constexpr std::string_view kNothingToReclaimText = "Nothing safe to reclaim right now \u2014 memory is flowing fine.";

// One page entry of the Go menu.
struct GoMenuItem {
    DesktopSection section;
    std::string_view title;
    std::string keys;  // "Ctrl+1" ... "Ctrl+9" for the first nine; empty after
    friend bool operator==(const GoMenuItem&, const GoMenuItem&) = default;
};

// The sidebar's pages for the enabled flags, numbered from 0.
std::vector<GoMenuItem> goMenuItems(const std::set<FeatureFlag>& enabled);

// The key equivalent of the Go item at a zero-based position.
std::string goShortcutKeys(int index);

// "Review Selected Files…" needs a path or an approved concern.
bool reviewSelectedFilesEnabled(const DiskSelection& selection);

// The reading offers something safe to reclaim: a safe pid and at least
// 0.1 GB (an amount that is not a number offers nothing).
bool offersSafeReclaim(const Snapshot& reading);

}  // namespace vantry
