#pragma once

#include "browsers/BrowserInventory.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// What the browser pages have to show, condensed from the browser state.
struct BrowserScanPhase {
    enum class Kind { reading, notRead, refused, read };
    Kind kind = Kind::notRead;
    // Only for `read`.
    int browserCount = 0;
    std::int64_t extensionCount = 0;
    std::vector<std::string> unreadableNames;

    // Tested in order: scanning, never scanned, refused, read.
    static BrowserScanPhase of(bool isScanning, bool scanned, bool accessRefused,
                               const std::vector<DetectedBrowser>& detected,
                               const std::vector<UnreadableBrowser>& unreadable);

    friend bool operator==(const BrowserScanPhase&, const BrowserScanPhase&) = default;
};

// The wordings the browser pages share, each from single values.
namespace BrowserWording {

// "Enabled", "Disabled", "Unknown".
std::string enabledStatusText(std::optional<bool> isEnabled);
// Nothing for a switched-on extension; "Disabled"; "Status unknown".
std::optional<std::string> stateChipText(const InstalledExtension& extension);
// "No extensions", "1 extension", "12 extensions"; with records unread, the
// ones listed and "some unread" ("5 extensions, some unread"), "Extensions
// unknown" only when none could be listed.
std::string extensionCountText(const BrowserProfile& profile);
// The note under a profile's rows, from whether any row is listed and
// whether the profile's count is known.
std::optional<std::string> profileExtensionsNote(bool anyListed, bool countKnown);

// Shared by the extensions list and the profiles page.
std::string accessBannerTitle();
std::string accessBannerMessage();
std::string unreadableNote();
// What assistive technology reads for an unreadable browser's note.
std::string unreadableAccessibleNote(const std::string& browserName);
std::string extensionsFootnote();

// The extensions list's empty state (`refused` shows the banner instead).
std::string extensionsTitle(const BrowserScanPhase& phase);
std::optional<std::string> extensionsDetail(const BrowserScanPhase& phase);

// The profiles page's empty state and subtitle.
std::string profilesTitle(const BrowserScanPhase& phase);
std::optional<std::string> profilesDetail(const BrowserScanPhase& phase);
std::optional<std::string> profilesSubtitle(const BrowserScanPhase& phase, int profileCount);

// The Extensions page's subtitle: extensions, profiles, distinct accounts
// and unreadable browsers of a read inventory.
std::string extensionsPageSubtitle(const BrowserScanPhase& phase, const std::vector<DetectedBrowser>& detected);

// A date in the locale's abbreviated style, no time ("Dec 3, 2026").
std::string abbreviatedDate(Date date);

// The inspector's facts.
std::string sourceText(ExtensionInstallSource source);
std::string manifestText(int manifestVersion);  // "MV3"

// The site-access chip of a row: "Reads all sites" for an exact "<all_urls>",
// else the number of entries; nothing without entries.
struct SiteAccessChip {
    std::string text;
    bool allSites = false;
    friend bool operator==(const SiteAccessChip&, const SiteAccessChip&) = default;
};
std::optional<SiteAccessChip> siteAccessChip(const std::vector<std::string>& hostPermissions);
// "Sideloaded" and "Policy"; nothing for the other sources.
std::optional<std::string> sourceChipText(ExtensionInstallSource source);

// The profiles page.
inline constexpr std::int64_t kStaleProfileAgeSeconds = 15'724'800;  // 182 days
bool isStale(const BrowserProfile& profile, Date now);
std::string profilesHeadline(const std::vector<std::string>& unreadableNames, int staleCount);
std::string profilesExplanation(int unreadableCount, int staleCount);
// Nothing when the row shows the name alone.
std::optional<std::string> profileDetailLine(const BrowserProfile& profile, bool stale, Date now);

}  // namespace BrowserWording

}  // namespace vantry
