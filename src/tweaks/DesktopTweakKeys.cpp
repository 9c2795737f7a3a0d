#include "tweaks/DesktopTweakKeys.h"

#include "tweaks/PreferenceReading.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace vantry {

namespace {

constexpr std::string_view kGlobal = "NSGlobalDomain";
constexpr std::string_view kGnomeKeyboard = "gsettings:org.gnome.desktop.peripherals.keyboard";
constexpr std::string_view kDock = "com.apple.dock";
constexpr std::string_view kGnomeDock = "gsettings:org.gnome.shell.extensions.dash-to-dock";
constexpr std::string_view kFinder = "com.apple.finder";
constexpr std::string_view kCapture = "com.apple.screencapture";
// gnome-screenshot's keys count only where it takes the captures: GNOME
// Shell saves its own with no key, so they stand for the other desktops.
constexpr std::string_view kGnomeScreenshot = "gsettings:org.gnome.gnome-screenshot";
constexpr std::string_view kSpectacle = "kde:spectaclerc#Save";

constexpr auto kSame = TweakConversion::same;
constexpr auto kInverted = TweakConversion::inverted;
constexpr auto kMilliseconds = TweakConversion::milliseconds;
constexpr auto kSeconds = TweakConversion::seconds;

// GNOME keys as Debian 12's schemas hold them (Dash to Dock's and Files' as
// their own packages do). KDE's keys are left out until they are checked on
// a live Plasma session. Each row's title and unit speak of the desktop's
// own value, the one the change ledger keeps.
constexpr std::array kRows{
    DesktopTweakKey{kGlobal, "ApplePressAndHoldEnabled", DesktopFamily::gnome, kGnomeKeyboard, "repeat",
                    "/org/gnome/desktop/peripherals/keyboard/repeat", kInverted, "Repeat a held key", ""},
    DesktopTweakKey{kGlobal, "InitialKeyRepeat", DesktopFamily::gnome, kGnomeKeyboard, "delay",
                    "/org/gnome/desktop/peripherals/keyboard/delay", kMilliseconds, "Delay until repeat", "ms"},
    DesktopTweakKey{kGlobal, "KeyRepeat", DesktopFamily::gnome, kGnomeKeyboard, "repeat-interval",
                    "/org/gnome/desktop/peripherals/keyboard/repeat-interval", kMilliseconds, "Repeat rate",
                    "ms"},
    // Dash to Dock's (and Ubuntu Dock's) keys; they count only while the extension is on.
    DesktopTweakKey{kDock, "autohide-delay", DesktopFamily::gnome, kGnomeDock, "show-delay",
                    "/org/gnome/shell/extensions/dash-to-dock/show-delay", kSeconds, "Delay before the dock shows",
                    "s"},
    DesktopTweakKey{kDock, "autohide-time-modifier", DesktopFamily::gnome, kGnomeDock, "animation-time",
                    "/org/gnome/shell/extensions/dash-to-dock/animation-time", kSeconds,
                    "Time the dock takes to slide in", "s"},
    DesktopTweakKey{kDock, "static-only", DesktopFamily::gnome, kGnomeDock, "show-favorites",
                    "/org/gnome/shell/extensions/dash-to-dock/show-favorites", kInverted,
                    "Show pinned apps in the dock", ""},
    // Files shows the whole path as text instead of the path bar.
    DesktopTweakKey{kFinder, "_FXShowPosixPathInTitle", DesktopFamily::gnome, "gsettings:org.gnome.nautilus.preferences",
                    "always-use-location-entry", "/org/gnome/nautilus/preferences/always-use-location-entry", kSame,
                    "Show the full path in Files", ""},
    // Wider than windows alone: every animation of the desktop.
    DesktopTweakKey{kGlobal, "NSAutomaticWindowAnimationsEnabled", DesktopFamily::gnome,
                    "gsettings:org.gnome.desktop.interface", "enable-animations",
                    "/org/gnome/desktop/interface/enable-animations", kSame, "Animations", ""},
    // Files and every GTK app show hidden files as their file chooser
    // settings say: GTK 4's and GTK 3's keep one each, and a desktop may have
    // either schema or both.
    DesktopTweakKey{kFinder, "AppleShowAllFiles", DesktopFamily::gnome, "gsettings:org.gtk.gtk4.Settings.FileChooser",
                    "show-hidden", "/org/gtk/gtk4/settings/file-chooser/show-hidden", kSame, "Show hidden files",
                    ""},
    DesktopTweakKey{kFinder, "AppleShowAllFiles", DesktopFamily::gnome, "gsettings:org.gtk.Settings.FileChooser",
                    "show-hidden", "/org/gtk/settings/file-chooser/show-hidden", kSame,
                    "Show hidden files in GTK 3 apps", ""},
    // Do Not Disturb is the notification banners switched off.
    DesktopTweakKey{"com.apple.notificationcenterui", "doNotDisturb", DesktopFamily::gnome,
                    "gsettings:org.gnome.desktop.notifications", "show-banners",
                    "/org/gnome/desktop/notifications/show-banners", kInverted, "Show notification banners", ""},
    DesktopTweakKey{kCapture, "location", DesktopFamily::other, kGnomeScreenshot, "auto-save-directory",
                    "/org/gnome/gnome-screenshot/auto-save-directory", kSame, "Screenshot folder", ""},
    DesktopTweakKey{kCapture, "type", DesktopFamily::other, kGnomeScreenshot, "default-file-type",
                    "/org/gnome/gnome-screenshot/default-file-type", kSame, "Screenshot format", ""},
    DesktopTweakKey{kCapture, "location", DesktopFamily::kde, kSpectacle, "defaultSaveLocation", "", kSame,
                    "Screenshot folder", ""},
    DesktopTweakKey{kCapture, "type", DesktopFamily::kde, kSpectacle, "defaultSaveImageFormat", "", kSame,
                    "Screenshot format", ""},
};

// The same in both directions: the opposite Boolean.
std::optional<PreferenceValue> inverted(const std::optional<PreferenceValue>& value) {
    auto flag = readPreferenceFlag(value);
    if (!flag) return std::nullopt;
    return PreferenceValue::boolean(!*flag);
}

// A whole number of milliseconds from a number or its text; nothing from
// anything else.
std::optional<PreferenceValue> milliseconds(const std::optional<PreferenceValue>& value) {
    auto number = readPreferenceInteger(value);
    if (!number) return std::nullopt;
    return PreferenceValue::integer(*number);
}

// A number of seconds from a number or its text; nothing from anything else.
std::optional<PreferenceValue> seconds(const std::optional<PreferenceValue>& value) {
    auto number = readPreferenceNumber(value);
    if (!number) return std::nullopt;
    return PreferenceValue::real(*number);
}

}  // namespace

DesktopFamily desktopFamily(std::string_view currentDesktop) {
    std::string upper(currentDesktop);
    std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (upper.find("KDE") != std::string::npos) return DesktopFamily::kde;
    if (upper.find("GNOME") != std::string::npos) return DesktopFamily::gnome;
    return DesktopFamily::other;
}

std::span<const DesktopTweakKey> DesktopTweakKeys::all() { return kRows; }

const DesktopTweakKey* DesktopTweakKeys::find(std::string_view domain, std::string_view key, DesktopFamily family) {
    auto found = std::ranges::find_if(
        kRows, [&](const DesktopTweakKey& row) { return row.domain == domain && row.key == key && row.family == family; });
    return found == kRows.end() ? nullptr : &*found;
}

std::vector<const DesktopTweakKey*> DesktopTweakKeys::rowsOf(std::string_view domain, std::string_view key,
                                                             DesktopFamily family) {
    std::vector<const DesktopTweakKey*> rows;
    for (const auto& row : kRows)
        if (row.domain == domain && row.key == key && row.family == family) rows.push_back(&row);
    return rows;
}

std::string_view DesktopTweakKeys::titleOf(std::string_view domain, std::string_view key) {
    auto found =
        std::ranges::find_if(kRows, [&](const DesktopTweakKey& row) { return row.domain == domain && row.key == key; });
    return found == kRows.end() ? std::string_view() : found->title;
}

std::string_view DesktopTweakKeys::desktopKeyOf(std::string_view domain, std::string_view key) {
    auto found =
        std::ranges::find_if(kRows, [&](const DesktopTweakKey& row) { return row.domain == domain && row.key == key; });
    return found == kRows.end() ? std::string_view() : found->desktopKey;
}

std::string DesktopTweakKeys::nameOnScreen(std::string_view domain, std::string_view key) {
    if (auto desktopKey = desktopKeyOf(domain, key); !desktopKey.empty()) return std::string(desktopKey);
    if (auto title = titleOf(domain, key); !title.empty()) return std::string(title);
    return "this setting";
}

const DesktopTweakKey* DesktopTweakKeys::forDesktopKey(std::string_view desktopDomain, std::string_view desktopKey) {
    auto found = std::ranges::find_if(kRows, [&](const DesktopTweakKey& row) {
        return row.desktopDomain == desktopDomain && row.desktopKey == desktopKey;
    });
    return found == kRows.end() ? nullptr : &*found;
}

std::string DesktopTweakKeys::valueWithUnit(const DesktopTweakKey& row, const std::string& value) {
    return row.unit.empty() ? value : value + " " + std::string(row.unit);
}

std::optional<std::string> DesktopTweakKeys::dconfPath(std::string_view schema, std::string_view key) {
    for (const auto& row : kRows) {
        if (row.desktopKey == key && row.desktopDomain.starts_with("gsettings:") &&
            row.desktopDomain.substr(10) == schema && !row.dconfPath.empty())
            return std::string(row.dconfPath);
    }
    return std::nullopt;
}

std::optional<PreferenceValue> DesktopTweakKeys::toDesktop(const DesktopTweakKey& row, const PreferenceValue& value) {
    switch (row.conversion) {
        case TweakConversion::same: return value;
        case TweakConversion::inverted: return inverted(value);
        case TweakConversion::milliseconds: return milliseconds(value);
        case TweakConversion::seconds: return seconds(value);
    }
    return std::nullopt;
}

std::optional<PreferenceValue> DesktopTweakKeys::fromDesktop(const DesktopTweakKey& row,
                                                            const std::optional<PreferenceValue>& value) {
    // Every conversion reads the same both ways.
    if (!value) return std::nullopt;
    return toDesktop(row, *value);
}

}  // namespace vantry
