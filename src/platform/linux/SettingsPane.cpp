#include "platform/SettingsPane.h"

#include "platform/AreaLogs.h"
#include "platform/DesktopUpdater.h"
#include "platform/DetachedLaunch.h"
#include "platform/Log.h"
#include "platform/Subprocess.h"
#include "platform/SystemRoot.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace vantry {

namespace {

struct PaneRow {
    std::string_view displayPath;
    std::string_view extensionIdentifier;
};

// In SettingsPane's order.
constexpr std::array<PaneRow, 16> kPanes{{
    {"Privacy", "com.apple.settings.PrivacySecurity.extension"},
    {"General \u25B8 Storage", "com.apple.settings.Storage"},
    {"General \u25B8 Startup apps and services", "com.apple.LoginItems-Settings.extension"},
    {"Notifications", "com.apple.Notifications-Settings.extension"},
    {"Network", "com.apple.Network-Settings.extension"},
    {"General \u25B8 Sharing", "com.apple.Sharing-Settings.extension"},
    {"General \u25B8 Software updates", "com.apple.Software-Update-Settings.extension"},
    {"General \u25B8 Backups", "com.apple.Time-Machine-Settings.extension"},
    {"General \u25B8 Date & Time", "com.apple.Date-Time-Settings.extension"},
    {"General \u25B8 Device Management", "com.apple.Profiles-Settings.extension"},
    {"General \u25B8 Startup apps and services", "com.apple.SystemExtensions-Settings.extension"},
    {"Battery", "com.apple.Battery-Settings.extension"},
    {"Search", "com.apple.Spotlight-Settings.extension"},
    {"Lock Screen", "com.apple.Lock-Screen-Settings.extension"},
    {"General \u25B8 This computer's disk", "com.apple.Startup-Disk-Settings.extension"},
    {"Bluetooth", "com.apple.BluetoothSettings"},
}};

const PaneRow& rowOf(SettingsPane pane) { return kPanes[static_cast<std::size_t>(pane)]; }

// The panel that does what a pane does, by desktop. A privacy section
// (anchor) has no counterpart on either desktop: GNOME's privacy panel holds
// none of those switches.
struct PanelRow {
    SettingsPane pane;
    std::string_view gnome;  // gnome-control-center panel, "" for none
    std::string_view kde;    // systemsettings module, "" for none
};

constexpr std::array<PanelRow, 7> kPanels{{
    {SettingsPane::privacyAndSecurity, "privacy", ""},
    {SettingsPane::notifications, "notifications", "kcm_notifications"},
    {SettingsPane::network, "network", "kcm_networkmanagement"},
    {SettingsPane::sharing, "sharing", ""},
    {SettingsPane::dateAndTime, "datetime", "kcm_clock"},
    {SettingsPane::battery, "power", "kcm_powerdevilprofilesconfig"},
    {SettingsPane::bluetooth, "bluetooth", "kcm_bluetooth"},
}};

// Panes no settings panel covers but a program of the desktop's does: the
// backup tool for backups. Updates are the desktop's updater (DesktopUpdater).
struct ProgramRow {
    SettingsPane pane;
    std::string_view gnome;  // program name, then its arguments; "" for none
    std::vector<std::string_view> gnomeArguments;
    std::string_view kde;
    std::vector<std::string_view> kdeArguments;
};

const std::vector<ProgramRow>& programRows() {
    static const std::vector<ProgramRow> rows{
        {SettingsPane::timeMachine, "deja-dup", {}, "deja-dup", {}},
    };
    return rows;
}

// The program in a system folder, reached through the system root; "" when
// neither holds an executable file of that name.
std::string systemProgram(std::string_view name) {
    for (std::string_view folder : {"/usr/bin/", "/bin/"}) {
        std::string path = SystemRoot::resolve(std::string(folder) + std::string(name));
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}

bool namesDesktop(std::string_view list, std::string_view name) {
    while (!list.empty()) {
        auto colon = list.find(':');
        std::string_view entry = list.substr(0, colon);
        if (entry == name) return true;
        if (colon == std::string_view::npos) break;
        list.remove_prefix(colon + 1);
    }
    return false;
}

}  // namespace

std::string_view displayPath(SettingsPane pane) { return rowOf(pane).displayPath; }

std::string_view extensionIdentifier(SettingsPane pane) { return rowOf(pane).extensionIdentifier; }

SettingsPaneOpener::Environment SettingsPaneOpener::Environment::live() {
    Environment environment;
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    environment.currentDesktop = desktop ? desktop : "";
    environment.run = [](const std::string& program,
                         const std::vector<std::string>& arguments) -> std::optional<std::string> {
        SubprocessRequest request;
        request.executable = program;
        request.arguments = arguments;
        request.timeoutSeconds = 5;
        request.nullStandardInput = true;
        auto result = runSubprocess(request);
        if (result.exit != 0) return std::nullopt;
        return std::move(result.out);
    };
    environment.launch = [](const SettingsPanel& panel) {
        return launchDetached(panel.program, panel.arguments, std::nullopt).has_value();
    };
    environment.updaterFolders = DesktopApplications::Folders::current();
    return environment;
}

SettingsPaneOpener::SettingsPaneOpener(Environment environment) : environment_(std::move(environment)) {
    listed_ = std::async(std::launch::async, [environment = environment_] { return readListing(environment); }).share();
}

SettingsPaneOpener::~SettingsPaneOpener() {
    if (listed_.valid()) listed_.wait();
}

SettingsPaneOpener& SettingsPaneOpener::shared() {
    static SettingsPaneOpener opener(Environment::live());
    return opener;
}

SettingsPaneOpener::Listed SettingsPaneOpener::readListing(const Environment& environment) {
    Listed listed;
    std::string lister;
    if (namesDesktop(environment.currentDesktop, "GNOME")) {
        listed.desktop = Desktop::gnome;
        listed.program = systemProgram("gnome-control-center");
        lister = listed.program;
    } else if (namesDesktop(environment.currentDesktop, "KDE")) {
        listed.desktop = Desktop::kde;
        listed.program = systemProgram("systemsettings");
        if (!listed.program.empty()) lister = systemProgram("kcmshell5");
    }
    if (lister.empty() || !environment.run) {
        listed.program.clear();
        return listed;
    }
    auto output = environment.run(lister, {"--list"});
    if (output) listed.panels = parseListing(*output);
    if (listed.panels.empty()) {
        systemLog().notice("the desktop's settings program listed no panels; settings panes cannot be opened");
    }
    return listed;
}

std::set<std::string> SettingsPaneOpener::parseListing(std::string_view output) {
    std::set<std::string> names;
    while (!output.empty()) {
        auto end = output.find('\n');
        std::string_view line = output.substr(0, end);
        output.remove_prefix(end == std::string_view::npos ? output.size() : end + 1);
        auto first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos) continue;
        line.remove_prefix(first);
        std::string_view word = line.substr(0, line.find_first_of(" \t\r"));
        bool plain = !word.empty();
        for (char c : word) {
            if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.')) plain = false;
        }
        if (plain) names.emplace(word);
    }
    return names;
}

std::optional<std::string> SettingsPaneOpener::updaterName() const {
    auto updater = updater_.find(environment_.updaterFolders);
    if (!updater) return std::nullopt;
    return updater->name;
}

std::optional<SettingsPanel> SettingsPaneOpener::panel(SettingsPane pane, std::optional<PrivacyAnchor> anchor) const {
    if (anchor) return std::nullopt;
    if (pane == SettingsPane::softwareUpdate) {
        auto updater = updater_.find(environment_.updaterFolders);
        if (!updater) return std::nullopt;
        return SettingsPanel{updater->program, updater->arguments};
    }
    const Listed& listed = listed_.get();
    if (listed.desktop == Desktop::none) return std::nullopt;
    for (const auto& row : programRows()) {
        if (row.pane != pane) continue;
        const bool gnome = listed.desktop == Desktop::gnome;
        std::string_view name = gnome ? row.gnome : row.kde;
        std::string program = name.empty() ? std::string() : systemProgram(name);
        // Not installed: no link.
        if (program.empty()) return std::nullopt;
        std::vector<std::string> arguments{std::string(name)};
        for (std::string_view argument : gnome ? row.gnomeArguments : row.kdeArguments) arguments.emplace_back(argument);
        return SettingsPanel{program, std::move(arguments)};
    }
    if (listed.program.empty()) return std::nullopt;
    for (const auto& row : kPanels) {
        if (row.pane != pane) continue;
        std::string_view name = listed.desktop == Desktop::gnome ? row.gnome : row.kde;
        if (name.empty() || !listed.panels.contains(std::string(name))) return std::nullopt;
        std::string programName = listed.desktop == Desktop::gnome ? "gnome-control-center" : "systemsettings";
        return SettingsPanel{listed.program, {programName, std::string(name)}};
    }
    return std::nullopt;
}

bool SettingsPaneOpener::canOpen(SettingsPane pane, std::optional<PrivacyAnchor> anchor) const {
    return panel(pane, anchor).has_value();
}

bool SettingsPaneOpener::open(SettingsPane pane, std::optional<PrivacyAnchor> anchor) const {
    auto found = panel(pane, anchor);
    if (!found) {
        systemLog().error("no settings URL for pane {}", pub(rawValue(pane)));
        return false;
    }
    systemLog().info("opening settings pane {} at {}", pub(rawValue(pane)),
                     pub(anchor ? rawValue(*anchor) : std::string_view("the pane itself")));
    if (environment_.launch && environment_.launch(*found)) return true;
    systemLog().notice("settings pane {} was refused", pub(rawValue(pane)));
    return false;
}

}  // namespace vantry
