#include "platform/SystemdUnitFiles.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vantry {
namespace systemdUnitFilesTest {
namespace {

using test::ScopedSystemRoot;
using test::TempFolder;

std::vector<std::string> labels(const std::vector<StartupItem>& items) {
    std::vector<std::string> names;
    for (const auto& item : items) names.push_back(item.label);
    return names;
}

TEST(SystemdUnitFilesTest, ListsTheAdministratorsUnitsOnly) {
    TempFolder root;
    ScopedSystemRoot systemRoot(root.path());
    const std::string folder = root.mkdir("etc/systemd/system");
    root.write("lib/systemd/system/shipped.service", "[Service]\nExecStart=/usr/sbin/shipped\n");
    root.write("usr/lib/systemd/system/also-shipped.service", "[Service]\nExecStart=/usr/sbin/x\n");
    root.write("opt/units/vendor.service", "[Service]\nExecStart=/opt/vendor/bin/agent\n");

    root.write("etc/systemd/system/backup.service",
               "[Unit]\nDescription=Backup\n\n[Service]\nType=oneshot\nExecStart=-/usr/local/bin/backup --all\n");
    root.write("etc/systemd/system/backup.timer", "[Timer]\nOnCalendar=daily\n");
    root.write("etc/systemd/system/quoted.service", "[Service]\nExecStart=@\"/opt/My Tool/run\" arg0 --x\n");
    root.write("etc/systemd/system/emptied.service", "");            // masked by being empty
    root.symlink("etc/systemd/system/masked.service", "/dev/null");  // masked
    root.symlink("etc/systemd/system/dbus-org.example.service", root / "lib/systemd/system/shipped.service");
    root.symlink("etc/systemd/system/relative.service", "../../../usr/lib/systemd/system/also-shipped.service");
    root.symlink("etc/systemd/system/backup-alias.service", "backup.service");  // an alias
    root.symlink("etc/systemd/system/vendor.service", root / "opt/units/vendor.service");
    root.symlink("etc/systemd/system/dangling.service", root / "opt/units/gone.service");
    root.mkdir("etc/systemd/system/multi-user.target.wants");
    root.symlink("etc/systemd/system/multi-user.target.wants/backup.service", "../backup.service");
    root.write("etc/systemd/system/backup.service.d/override.conf", "[Service]\nNice=5\n");
    root.write("etc/systemd/system/notes.txt", "not a unit");

    auto items = SystemdUnitFiles::list(folder, StartupItem::Kind::daemon);
    // A unit masked here is listed, off and said masked, with nothing to run.
    EXPECT_EQ(labels(items), (std::vector<std::string>{"backup.service", "backup.timer", "emptied.service",
                                                       "masked.service", "quoted.service", "vendor.service"}));
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].program, "/usr/local/bin/backup");
    EXPECT_EQ(items[0].path, folder + "/backup.service");
    EXPECT_EQ(items[0].id, items[0].path);
    EXPECT_EQ(items[0].kind, StartupItem::Kind::daemon);
    EXPECT_TRUE(items[0].enabled);
    EXPECT_EQ(items[0].state, "");
    EXPECT_EQ(items[1].program, "");
    for (const std::size_t masked : {2u, 3u}) {
        EXPECT_EQ(items[masked].state, "masked") << items[masked].label;
        EXPECT_FALSE(items[masked].enabled) << items[masked].label;
        EXPECT_EQ(items[masked].program, "") << items[masked].label;
        EXPECT_EQ(items[masked].kind, StartupItem::Kind::daemon);
    }
    EXPECT_EQ(items[4].program, "/opt/My Tool/run");
    EXPECT_EQ(items[5].program, "/opt/vendor/bin/agent");
    EXPECT_EQ(items[5].path, folder + "/vendor.service");  // listed where it stands
}

// The state a unit's files give it where systemctl does not answer, in
// systemctl's own words, and the states no switch changes.
TEST(SystemdUnitFilesTest, TheStateAUnitsFilesGiveIt) {
    TempFolder root;
    const std::string folder = root.mkdir("units");
    root.write("units/on.service", "[Service]\nExecStart=/bin/true\n[Install]\nWantedBy=default.target\n");
    root.mkdir("units/default.target.wants");
    root.symlink("units/default.target.wants/on.service", "../on.service");
    root.write("units/off.service", "[Service]\nExecStart=/bin/true\n[Install]\nWantedBy=default.target\n");
    root.write("units/pulled.service", "[Service]\nExecStart=/bin/true\n");
    root.write("units/emptied.service", "");
    root.symlink("units/masked.service", "/dev/null");
    const std::vector<std::pair<std::string, std::string>> expected{
        {"on.service", "enabled"}, {"off.service", "disabled"}, {"pulled.service", "static"},
        {"emptied.service", "masked"}, {"masked.service", "masked"}};
    for (const auto& [unit, state] : expected) EXPECT_EQ(SystemdUnitFiles::stateByItsFiles(folder + "/" + unit), state) << unit;
    // As `systemctl is-enabled` prints them: those `enable` and `disable` leave as they are.
    for (const char* state : {"masked", "masked-runtime", "static", "generated", "indirect", "linked", "linked-runtime"})
        EXPECT_TRUE(SystemdUnitFiles::isFixedState(state)) << state;
    for (const char* state : {"enabled", "enabled-runtime", "disabled", "alias", "transient", "bad", ""})
        EXPECT_FALSE(SystemdUnitFiles::isFixedState(state)) << state;
}

TEST(SystemdUnitFilesTest, AnUnreadableFolderGivesNothing) {
    TempFolder temp;
    EXPECT_TRUE(SystemdUnitFiles::list(temp / "missing", StartupItem::Kind::userAgent).empty());
}

TEST(SystemdUnitFilesTest, StatesThatStartTheUnit) {
    for (const char* state : {"enabled", "enabled-runtime", "static", "alias", "indirect", "generated", "transient"}) {
        EXPECT_TRUE(SystemdUnitFiles::startsInState(state)) << state;
    }
    for (const char* state : {"disabled", "masked", "masked-runtime", "linked", "bad", "not-found", "", "Enabled"}) {
        EXPECT_FALSE(SystemdUnitFiles::startsInState(state)) << state;
    }
}

}  // namespace
}  // namespace systemdUnitFilesTest
}  // namespace vantry
