// Opens at login over a temporary home whose units are switched from a
// terminal, as `systemctl --user enable` and `disable` do it: a link beside
// the unit in a target's .wants/ (or .requires/) folder, the folder made by
// the first enable. With the list read and followed, no systemctl answering,
// each switch shows without the page being opened again.
#include "apps/AppsServiceTestSupport.h"

#include "apps/services/AppDisappearanceWatcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace vantry {
namespace startupLinksFollowTest {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

constexpr const char* kUnit = "sync.service";
constexpr const char* kUnitText =
    "[Unit]\nDescription=Sync\n[Service]\nExecStart=/usr/bin/true\n[Install]\nWantedBy=default.target\n";

TEST(StartupLinksFollowTest, ATerminalsEnableAndDisableShowWithThePageOpen) {
    struct Case {
        const char* what;
        bool unitAtLaunch;         // the unit file is there before the list is read
        bool folderAtLaunch;       // its target's links folder is there (holding another unit's link)
        const char* links;         // the folder the enable links into
        bool lastLinkTakesFolder;  // the disable leaves no folder behind
    };
    const std::vector<Case> cases{
        {"the target's wants folder was there", true, true, "default.target.wants", false},
        {"the first enable makes the wants folder", true, false, "default.target.wants", true},
        {"a requires folder", true, false, "default.target.requires", false},
        {"the unit and its folder come after launch", false, false, "default.target.wants", true},
    };
    for (const Case& c : cases) {
        TempFolder caseTemp;
        test::AppsServiceHarness run{caseTemp};
        const std::string unitFolder = caseTemp / "home/.config/systemd/user";
        auto shown = [&]() -> std::optional<bool> {
            for (const BTMItem& item : run.apps.startupItems())
                if (item.name == kUnit) return item.enabled;
            return std::nullopt;
        };
        if (c.unitAtLaunch) caseTemp.write(std::string("home/.config/systemd/user/") + kUnit, kUnitText);
        if (c.folderAtLaunch) {
            caseTemp.write("home/.config/systemd/user/other.service", kUnitText);
            fs::create_directories(unitFolder + "/" + c.links);
            fs::create_symlink("../other.service", unitFolder + "/" + c.links + "/other.service");
        }
        run.parts.startupWatcher = std::make_shared<AppDisappearanceWatcher>(std::chrono::milliseconds(50));
        run.service().readStartupItems();
        run.service().followStartupItems();
        ASSERT_TRUE(run.waitFor([&] { return run.apps.startupScanned() && !run.apps.startupScanning(); })) << c.what;
        if (!c.unitAtLaunch) {
            EXPECT_EQ(shown(), std::nullopt) << c.what;
            caseTemp.write(std::string("home/.config/systemd/user/") + kUnit, kUnitText);
            EXPECT_TRUE(run.waitFor([&] { return shown() == false; })) << c.what << ": the new unit is not listed off";
        }
        EXPECT_EQ(shown(), false) << c.what;
        const fs::path links = fs::path(unitFolder) / c.links;
        // Enabled, disabled and enabled again: a folder the disable took is made anew.
        for (bool enable : {true, false, true}) {
            if (enable) {
                fs::create_directories(links);
                fs::create_symlink(std::string("../") + kUnit, links / kUnit);
            } else {
                fs::remove(links / kUnit);
                if (c.lastLinkTakesFolder) fs::remove(links);
            }
            EXPECT_TRUE(run.waitFor([&] { return shown() == enable; }))
                << c.what << ": " << (enable ? "an enable" : "a disable") << " is not shown";
        }
    }
}

}  // namespace
}  // namespace startupLinksFollowTest
}  // namespace vantry
