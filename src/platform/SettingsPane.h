#pragma once

#include "base/RawEnum.h"
#include "platform/DesktopApplications.h"
#include "platform/DesktopUpdater.h"

#include <array>
#include <functional>
#include <future>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The settings panes the app sends the user to when only the user can make a
// change. The raw value of a pane is its case name; a pane is coded in JSON
// as that string, and any other string does not decode (base/RawEnum.h).
enum class SettingsPane {
    privacyAndSecurity,
    storage,
    loginItems,
    notifications,
    network,
    sharing,
    softwareUpdate,
    timeMachine,
    dateAndTime,
    profiles,
    systemExtensions,
    battery,
    spotlight,
    lockScreen,
    startupDisk,
    bluetooth,
};

template <>
struct RawNames<SettingsPane> {
    static constexpr std::array names{"privacyAndSecurity", "storage",        "loginItems",       "notifications",
                                      "network",            "sharing",        "softwareUpdate",   "timeMachine",
                                      "dateAndTime",        "profiles",       "systemExtensions", "battery",
                                      "spotlight",          "lockScreen",     "startupDisk",      "bluetooth"};
};

// A section of the privacy pane.
enum class PrivacyAnchor { allFiles, appBundles, automation, listenEvent };

template <>
struct RawNames<PrivacyAnchor> {
    static constexpr std::array names{"Privacy_AllFiles", "Privacy_AppBundles", "Privacy_Automation",
                                      "Privacy_ListenEvent"};
};

// Where the pane lives in the other system's settings, levels joined by " ▸ "
// ("General ▸ Storage"); fixed English, a key rather than a sentence.
std::string_view displayPath(SettingsPane pane);
// The other system's extension identifier of the pane, for log lines.
std::string_view extensionIdentifier(SettingsPane pane);

// The desktop's own settings program at one of its panels.
struct SettingsPanel {
    std::string program;                 // absolute, in a system folder
    std::vector<std::string> arguments;  // the whole argument vector, the program's name first

    friend bool operator==(const SettingsPanel&, const SettingsPanel&) = default;
};

// Opens a pane in the desktop's own settings: GNOME's gnome-control-center or
// KDE's systemsettings at the panel that does what the pane does, chosen from a
// fixed table, and only when the desktop's own list names that panel (read
// once, off the caller's thread from the moment the opener is made). The
// program is taken only from the system folders /usr/bin and /bin (through
// the system root) and run as program plus arguments; a pane's name or anchor
// never reaches a command line. A pane with no such panel here cannot be
// opened: `open` answers false and logs it, and a button whose only effect is
// opening the pane is hidden where `canOpen` is false. Every member may be
// called from any thread; logs under the category "system".
class SettingsPaneOpener {
public:
    struct Environment {
        // $XDG_CURRENT_DESKTOP: names separated by ":" ("ubuntu:GNOME", "KDE").
        std::string currentDesktop;
        // Runs a listing program (its path, then its arguments) to its end and
        // answers its standard output; nothing when it could not run or failed.
        std::function<std::optional<std::string>(const std::string& program, const std::vector<std::string>& arguments)>
            run;
        // Starts the panel's program on its own; false when it could not start.
        std::function<bool(const SettingsPanel&)> launch;
        // Where the desktop's updater is looked for (DesktopUpdater): the
        // software update pane is that updater, whatever the desktop.
        DesktopApplications::Folders updaterFolders;

        // This session's desktop, programs run for real (the listing given 5 s).
        static Environment live();
    };

    explicit SettingsPaneOpener(Environment environment);
    ~SettingsPaneOpener();
    SettingsPaneOpener(const SettingsPaneOpener&) = delete;
    SettingsPaneOpener& operator=(const SettingsPaneOpener&) = delete;

    // The process's opener over the live environment, made on first use.
    static SettingsPaneOpener& shared();

    // What would open the pane (at the section, when an anchor is given), or
    // nothing when this desktop has no panel for it. Waits for the desktop's
    // list the first time.
    std::optional<SettingsPanel> panel(SettingsPane pane, std::optional<PrivacyAnchor> anchor = std::nullopt) const;
    bool canOpen(SettingsPane pane, std::optional<PrivacyAnchor> anchor = std::nullopt) const;
    // The name of the desktop's updater the software update pane opens
    // ("GNOME Software"); nothing where none is installed.
    std::optional<std::string> updaterName() const;
    // Starts the panel; true when it started. Logs "opening settings pane %s
    // at %s" (the anchor's raw value or "the pane itself"); with no panel,
    // "no settings URL for pane %s", and a start that fails, "settings pane %s
    // was refused".
    bool open(SettingsPane pane, std::optional<PrivacyAnchor> anchor = std::nullopt) const;

    // The names a listing printed: the first word of each line, when it is
    // made only of lower-case letters, digits, "_", "-" and "." (headings such
    // as "Available panels:" are not).
    static std::set<std::string> parseListing(std::string_view output);

private:
    enum class Desktop { none, gnome, kde };
    struct Listed {
        Desktop desktop = Desktop::none;
        std::string program;  // the settings program found, "" when none
        std::set<std::string> panels;
    };

    static Listed readListing(const Environment& environment);

    Environment environment_;
    DesktopUpdaterMemo updater_;
    std::shared_future<Listed> listed_;
};

}  // namespace vantry
