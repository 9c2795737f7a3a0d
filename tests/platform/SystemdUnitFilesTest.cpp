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
    EXPECT_EQ(labels(items),
              (std::vector<std::string>{"backup.service", "backup.timer", "quoted.service", "vendor.service"}));
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].program, "/usr/local/bin/backup");
    EXPECT_EQ(items[0].path, folder + "/backup.service");
    EXPECT_EQ(items[0].id, items[0].path);
    EXPECT_EQ(items[0].kind, StartupItem::Kind::daemon);
    EXPECT_TRUE(items[0].enabled);
    EXPECT_EQ(items[1].program, "");
    EXPECT_EQ(items[2].program, "/opt/My Tool/run");
    EXPECT_EQ(items[3].program, "/opt/vendor/bin/agent");
    EXPECT_EQ(items[3].path, folder + "/vendor.service");  // listed where it stands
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
