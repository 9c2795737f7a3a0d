#include "platform/Log.h"
#include "platform/SettingsPane.h"
#include "support/TestEnvironment.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace vantry {
namespace settingsPaneTest {
namespace {

using test::ScopedEnv;
using test::ScopedSystemRoot;
using test::TempFolder;

constexpr const char* kGnomeListing =
    "Available panels:\n\tapplications\n\tbackground\n\tdatetime\n\tnetwork\n\tnotifications\n\tpower\n"
    "\tprivacy\n\twifi\n";
constexpr const char* kKdeListing =
    "The following modules are available:\n"
    "kcm_clock                      - Date and Time\n"
    "kcm_networkmanagement          - Edit your Network Connections\n"
    "kcm_notifications              - Configure the notification system\n";

std::string executable(TempFolder& root, const std::string& relative, const std::string& script = "#!/bin/sh\n") {
    std::string path = root.write(relative, script);
    ::chmod(path.c_str(), 0755);
    return path;
}

// An opener over a fake desktop: the listing is answered from a recording,
// launches are kept.
struct FakeDesktop {
    std::string desktop;
    std::optional<std::string> listing;
    bool launchSucceeds = true;
    std::atomic<int> listings{0};
    std::vector<std::string> listedWith;
    std::vector<SettingsPanel> launched;

    SettingsPaneOpener::Environment environment() {
        SettingsPaneOpener::Environment env;
        env.currentDesktop = desktop;
        env.run = [this](const std::string& program, const std::vector<std::string>& arguments) {
            ++listings;
            listedWith = {program};
            listedWith.insert(listedWith.end(), arguments.begin(), arguments.end());
            return listing;
        };
        env.launch = [this](const SettingsPanel& panel) {
            launched.push_back(panel);
            return launchSucceeds;
        };
        return env;
    }
};

TEST(SettingsPaneTest, PanesKeepTheirOrderNamesAndCoding) {
    const auto panes = allCases<SettingsPane>();
    ASSERT_EQ(panes.size(), 16u);
    EXPECT_EQ(panes.front(), SettingsPane::privacyAndSecurity);
    EXPECT_EQ(panes.back(), SettingsPane::bluetooth);
    for (SettingsPane pane : panes) EXPECT_EQ(enumFromRaw<SettingsPane>(rawValue(pane)), pane) << rawValue(pane);
    EXPECT_EQ(enumFromRaw<SettingsPane>("loginItems"), SettingsPane::loginItems);
    EXPECT_EQ(enumFromRaw<SettingsPane>("Login Items"), std::nullopt);
    EXPECT_EQ(displayPath(SettingsPane::storage), "General \u25B8 Storage");
    EXPECT_EQ(displayPath(SettingsPane::loginItems), displayPath(SettingsPane::systemExtensions));
    EXPECT_NE(extensionIdentifier(SettingsPane::loginItems), extensionIdentifier(SettingsPane::systemExtensions));
    EXPECT_EQ(rawValue(PrivacyAnchor::automation), "Privacy_Automation");
    EXPECT_EQ(enumFromRaw<PrivacyAnchor>("Privacy_ListenEvent"), PrivacyAnchor::listenEvent);

    EXPECT_EQ(nlohmann::json(SettingsPane::timeMachine).dump(), "\"timeMachine\"");
    EXPECT_EQ(nlohmann::json::parse("\"dateAndTime\"").get<SettingsPane>(), SettingsPane::dateAndTime);
    EXPECT_THROW((void)nlohmann::json::parse("\"Date & Time\"").get<SettingsPane>(), nlohmann::json::exception);
    EXPECT_THROW((void)nlohmann::json::parse("3").get<SettingsPane>(), nlohmann::json::exception);
}

TEST(SettingsPaneTest, ListingsKeepOnlyPlainNames) {
    EXPECT_EQ(SettingsPaneOpener::parseListing(kGnomeListing),
              (std::set<std::string>{"applications", "background", "datetime", "network", "notifications", "power",
                                     "privacy", "wifi"}));
    EXPECT_EQ(SettingsPaneOpener::parseListing(kKdeListing),
              (std::set<std::string>{"kcm_clock", "kcm_networkmanagement", "kcm_notifications"}));
    EXPECT_TRUE(SettingsPaneOpener::parseListing("").empty());
    EXPECT_TRUE(SettingsPaneOpener::parseListing("Usage: --list\n$(reboot)\n../x y\n").empty());
}

TEST(SettingsPaneTest, APaneOpensOnlyAtAPanelTheDesktopLists) {
    TempFolder root;
    ScopedSystemRoot systemRoot(root.path());
    const std::string gnome = executable(root, "usr/bin/gnome-control-center");
    const std::string kde = executable(root, "bin/systemsettings");
    const std::string kcmshell = executable(root, "usr/bin/kcmshell5");
    executable(root, "usr/local/bin/xfce4-settings-manager");

    struct Case {
        std::string desktop;
        std::optional<std::string> listing;
        SettingsPane pane;
        std::optional<PrivacyAnchor> anchor;
        std::optional<SettingsPanel> expected;
    };
    const std::vector<Case> cases{
        {"GNOME", kGnomeListing, SettingsPane::battery, {}, SettingsPanel{gnome, {"gnome-control-center", "power"}}},
        {"ubuntu:GNOME", kGnomeListing, SettingsPane::dateAndTime, {},
         SettingsPanel{gnome, {"gnome-control-center", "datetime"}}},
        {"GNOME", kGnomeListing, SettingsPane::privacyAndSecurity, {},
         SettingsPanel{gnome, {"gnome-control-center", "privacy"}}},
        // A privacy section has no panel of its own; sharing is not listed here.
        {"GNOME", kGnomeListing, SettingsPane::privacyAndSecurity, PrivacyAnchor::allFiles, std::nullopt},
        {"GNOME", kGnomeListing, SettingsPane::sharing, {}, std::nullopt},
        {"GNOME", kGnomeListing, SettingsPane::storage, {}, std::nullopt},
        {"GNOME", kGnomeListing, SettingsPane::softwareUpdate, {}, std::nullopt},
        {"GNOME", std::nullopt, SettingsPane::network, {}, std::nullopt},  // the listing failed
        {"KDE", kKdeListing, SettingsPane::network, {}, SettingsPanel{kde, {"systemsettings", "kcm_networkmanagement"}}},
        {"KDE", kKdeListing, SettingsPane::battery, {}, std::nullopt},  // not listed
        {"KDE", kKdeListing, SettingsPane::privacyAndSecurity, {}, std::nullopt},
        {"XFCE", kGnomeListing, SettingsPane::network, {}, std::nullopt},
        {"", kGnomeListing, SettingsPane::network, {}, std::nullopt},
        {"GNOMEish", kGnomeListing, SettingsPane::network, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        FakeDesktop desktop{c.desktop, c.listing};
        SettingsPaneOpener opener(desktop.environment());
        SCOPED_TRACE(c.desktop + " " + std::string(rawValue(c.pane)));
        EXPECT_EQ(opener.panel(c.pane, c.anchor), c.expected);
        EXPECT_EQ(opener.canOpen(c.pane, c.anchor), c.expected.has_value());
        EXPECT_EQ(opener.open(c.pane, c.anchor), c.expected.has_value());
        if (c.expected) {
            ASSERT_EQ(desktop.launched.size(), 1u);
            EXPECT_EQ(desktop.launched.front(), *c.expected);
        } else {
            EXPECT_TRUE(desktop.launched.empty());
        }
    }

    // The lister is the desktop's own, asked with --list, once however often the opener is asked.
    FakeDesktop kdeDesktop{"KDE", kKdeListing};
    {
        SettingsPaneOpener opener(kdeDesktop.environment());
        for (SettingsPane pane : allCases<SettingsPane>()) (void)opener.canOpen(pane);
        (void)opener.open(SettingsPane::notifications);
    }
    EXPECT_EQ(kdeDesktop.listings.load(), 1);
    EXPECT_EQ(kdeDesktop.listedWith, (std::vector<std::string>{kcmshell, "--list"}));
}

// Updates open the desktop's updater and backups the backup tool, when
// installed; the settings program need not be there.
TEST(SettingsPaneTest, UpdatesAndBackupsOpenTheDesktopsOwnProgramsWhenInstalled) {
    TempFolder root;
    ScopedSystemRoot systemRoot(root.path());
    const std::string software = executable(root, "usr/bin/gnome-software");
    const std::string discover = executable(root, "usr/bin/plasma-discover");
    struct Case {
        std::string desktop;
        SettingsPane pane;
        std::optional<SettingsPanel> expected;
    };
    const std::vector<Case> cases{
        {"GNOME", SettingsPane::softwareUpdate, SettingsPanel{software, {"gnome-software", "--mode=updates"}}},
        {"KDE", SettingsPane::softwareUpdate, SettingsPanel{discover, {"plasma-discover", "--mode", "update"}}},
        {"GNOME", SettingsPane::timeMachine, std::nullopt},  // no backup tool here
        {"XFCE", SettingsPane::softwareUpdate, std::nullopt},
    };
    for (const auto& c : cases) {
        FakeDesktop desktop{c.desktop, std::nullopt};
        SettingsPaneOpener::Environment environment = desktop.environment();
        // The updater is looked for on the search path, the desktop's own first.
        environment.updaterFolders.searchPath = root.path() + "/usr/bin";
        if (c.desktop != "XFCE") environment.updaterFolders.desktopNames = {c.desktop == "KDE" ? "kde" : "gnome"};
        else environment.updaterFolders.searchPath.clear();
        SettingsPaneOpener opener(environment);
        SCOPED_TRACE(c.desktop + " " + std::string(rawValue(c.pane)));
        EXPECT_EQ(opener.panel(c.pane), c.expected);
        EXPECT_EQ(opener.open(c.pane), c.expected.has_value());
    }
    const std::string backups = executable(root, "bin/deja-dup");
    FakeDesktop gnome{"GNOME", std::nullopt};
    SettingsPaneOpener opener(gnome.environment());
    EXPECT_EQ(opener.panel(SettingsPane::timeMachine), (SettingsPanel{backups, {"deja-dup"}}));
}

TEST(SettingsPaneTest, WithoutTheProgramInASystemFolderNothingIsListedOrOpened) {
    TempFolder root;
    ScopedSystemRoot systemRoot(root.path());
    executable(root, "usr/local/bin/gnome-control-center");   // not a system folder
    root.write("usr/bin/systemsettings", "#!/bin/sh\n");       // not executable
    executable(root, "usr/bin/kcmshell5");
    for (std::string name : {"GNOME", "KDE"}) {
        FakeDesktop desktop{name, name == "GNOME" ? kGnomeListing : kKdeListing};
        SettingsPaneOpener opener(desktop.environment());
        EXPECT_FALSE(opener.canOpen(SettingsPane::network)) << name;
        EXPECT_FALSE(opener.open(SettingsPane::network)) << name;
        EXPECT_EQ(desktop.listings.load(), 0) << name;
        EXPECT_TRUE(desktop.launched.empty()) << name;
    }
}

TEST(SettingsPaneTest, AFailedStartAnswersFalseAndIsLogged) {
    TempFolder root;
    ScopedSystemRoot systemRoot(root.path());
    executable(root, "usr/bin/gnome-control-center");
    FakeDesktop desktop{"GNOME", kGnomeListing};
    desktop.launchSucceeds = false;
    SettingsPaneOpener opener(desktop.environment());
    Log::clearRecent();
    EXPECT_TRUE(opener.canOpen(SettingsPane::notifications));
    EXPECT_FALSE(opener.open(SettingsPane::notifications));
    EXPECT_FALSE(opener.open(SettingsPane::storage));
    std::vector<std::string> lines;
    for (const auto& record : Log::recent())
        if (record.category == "system") lines.push_back(record.message);
    EXPECT_EQ(lines, (std::vector<std::string>{"opening settings pane notifications at the pane itself",
                                               "settings pane notifications was refused",
                                               "no settings URL for pane storage"}));
}

// The live environment end to end: the desktop's program is run to list its
// panels and started on its own with the panel's name.
TEST(SettingsPaneTest, TheLiveOpenerRunsTheDesktopsProgram) {
    TempFolder root;
    ScopedSystemRoot systemRoot(root.path());
    const std::string record = root / "started";
    std::ostringstream script;
    script << "#!/bin/sh\n"
           << "if [ \"$1\" = --list ]; then printf 'Available panels:\\n\\tnetwork\\n\\tpower\\n'; exit 0; fi\n"
           << "printf '%s\\n' \"$0\" \"$@\" > '" << record << ".part' && mv '" << record << ".part' '" << record
           << "'\n";
    const std::string program = executable(root, "usr/bin/gnome-control-center", script.str());
    ScopedEnv desktop("XDG_CURRENT_DESKTOP", "GNOME");
    SettingsPaneOpener opener(SettingsPaneOpener::Environment::live());
    EXPECT_FALSE(opener.canOpen(SettingsPane::notifications));
    ASSERT_TRUE(opener.open(SettingsPane::battery));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    struct stat info {};
    while (::stat(record.c_str(), &info) != 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::ifstream in(record);
    std::stringstream started;
    started << in.rdbuf();
    EXPECT_EQ(started.str(), program + "\npower\n");
}

}  // namespace
}  // namespace settingsPaneTest
}  // namespace vantry
