#pragma once

#include "tweaks/DesktopTweakKeys.h"
#include "tweaks/DockSettings.h"
#include "tweaks/PreferenceLedgerEntry.h"
#include "tweaks/PreferenceValue.h"
#include "tweaks/SystemTweakLedger.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// Every sentence of the System page, the change ledger page and the
// keyboard page, in one place so each reads the same wherever it shows.
namespace SystemTweakWording {

// The System page.
std::string systemSubtitle(std::size_t changes);
// "1 issue", "3 issues"; nothing for none.
std::optional<std::string> issueCount(std::size_t findings);
// "1 change", "3 changes"; nothing for none.
std::optional<std::string> changeCount(std::size_t changes);
inline const std::string ledgerTitle = "Changed by Vantry";
// A change the desktop set back since Vantry wrote it.
inline const std::string putBackByDesktop = "Put back by the desktop";

// The change ledger page.
std::string ledgerSubtitle(std::size_t changes);
inline const std::string emptyLedger =
    "Vantry hasn't changed any desktop settings. Anything it does change is listed here with what was there before.";
inline const std::string restoreAll = "Restore defaults";
inline const std::string restoreAllHelp = "Puts every setting in this list back to what it was before Vantry changed it";
inline const std::string restoreAllMessage =
    "Every setting in this list returns to the value it had before Vantry changed it. This empties the list.";
std::string restoreAllTitle(std::size_t changes);
inline const std::string revert = "Revert";
std::string revertHelp(bool hadValue);
// The setting by its title: "Couldn't put Delay until repeat back — …".
std::string revertFailed(const std::string& title);
// The toast after restoring everything: nothing when nothing was there.
struct Toast {
    std::string text;
    bool failed = false;
};
std::optional<Toast> restoreAllToast(RestoreCounts counts);
// A value as a row shows it; none reads "was unset" before and "removed" after.
std::string valueText(const std::optional<PreferenceValue>& value, bool previous);
// A ledger entry by the title of its desktop key ("Delay until repeat"); a
// key the table does not hold reads as the key alone, never its schema.
std::string entryTitle(const PreferenceLedgerEntry& entry);
// A value of the entry with its unit: "500 ms"; the placeholders as valueText.
std::string entryValueText(const PreferenceLedgerEntry& entry, const std::optional<PreferenceValue>& value,
                           bool previous);

// The keyboard page.
inline const std::string keyboardSubtitle = "Key behaviour the desktop's settings stop short of";
inline const std::string searchPrompt = "Search settings";
inline const std::string holdingSection = "Holding a key";
inline const std::string repeatSection = "Key repeat";
// The three titles are the tweak key table's.
inline const std::string repeatHeldKey{DesktopTweakKeys::titleOf("NSGlobalDomain", "ApplePressAndHoldEnabled")};
inline const std::string delayUntilRepeat{DesktopTweakKeys::titleOf("NSGlobalDomain", "InitialKeyRepeat")};
inline const std::string repeatRate{DesktopTweakKeys::titleOf("NSGlobalDomain", "KeyRepeat")};
std::string pressAndHoldCaption();
// "Delay until repeat: 500 ms", the value as the desktop keeps it.
std::string stepperTitle(const std::string& title, std::int64_t milliseconds);
// Whether the desktop's own slider reaches the value.
std::string stepperCaption(bool pastSlider);
inline const std::string holdingFooter = "The desktop applies this at once, to every app.";
inline const std::string repeatFooter =
    "The desktop's typing settings have sliders for both, but they stop before the keys do. Values marked as past "
    "the slider can only be set here or with gsettings. The desktop applies a change at once.";

// The dock or panel page.
inline const std::string dockSubtitle = "Panel or dock behaviour the desktop's settings leave out";
inline const std::string revealSection = "Reveal timing";
inline const std::string revealSpeed = "Reveal speed";
inline const std::string revealFooter =
    "The desktop can hide the dock but not time it. Only applies while the dock is set to hide.";
std::string revealSpeedTitle(DockRevealSpeed speed);
std::string revealSpeedDetail(DockRevealSpeed speed);
// "autohide-delay · autohide-time-modifier — Both keys reset"
std::string revealCaption(DockRevealSpeed speed);
inline const std::string behaviourSection = "Behaviour";
inline const std::string behaviourFooter = "None of these appears in the desktop's settings. Each applies at once.";
inline const std::string staticOnlyTitle = "Show only running apps";
inline const std::string staticOnlyDetail = "Turns the dock into a list of what's open, hiding pinned apps.";

// The files page.
inline const std::string filesSubtitle = "How Files shows folders";
inline const std::string filesWindowsSection = "Windows";
inline const std::string fullPathTitle = "Show the full path as text";
inline const std::string fullPathDetail = "The whole path to type in instead of the row of folder buttons.";
inline const std::string filesFooter = "Files applies this at once.";
inline const std::string restartFilesStep = "Restart Files";
inline const std::string noRestartNeeded = "No restart needed.";

// The windows and dialogs page.
inline const std::string windowsSubtitle = "Window behaviour with no switch in the desktop's settings";
inline const std::string windowsSection = "Windows";
inline const std::string animationsTitle = "Animate windows opening and closing";
inline const std::string animationsDetail = "Off stops every animation of the desktop, windows included.";
inline const std::string windowsFooter = "The desktop applies this at once, to every app.";

// "key · detail", the second line of a switch.
std::string keyCaption(const std::string& key, const std::string& detail);

// Every fixed sentence above and a sample of each formed one, for the words check.
std::vector<std::string> catalogue();

}  // namespace SystemTweakWording

}  // namespace vantry
