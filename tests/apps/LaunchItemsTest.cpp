/*
 * Checks how startup items are gathered from launchd property lists and systemd unit files. Each
 * test fills folders under a temporary home or system root, points the place roots at them, and
 * has the scanner list the items through a fake command runner. For units, the answer of systemctl
 * decides whether one is enabled, and links in the unit folders decide when it gives none. The
 * tests look items up by label, so they also fix how a label is derived and sorted.
 */
#include "apps/LaunchItems.h"
#include "apps/AppsFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace vantry {
namespace launchItemsTest {
namespace {

using test::FakeCommandRunner;
using test::ScopedSystemRoot;
using test::TempFolder;

// GoogleTest builds a new fixture for each test, so folders, roots and runner answers do not carry
// over.
class LaunchItemsTest : public ::testing::Test {
protected:
    // The roots start from the temporary home; the tests about units add their unit folders
    // themselves.
    void SetUp() override {
        home = temp.mkdir("home");
        roots = AppPlaceRoots::literalOnly(home);
    }

    void plist(const std::string& relative, PropertyValue::Dictionary keys) {
        temp.mkdir(std::filesystem::path(relative).parent_path().string());
        (void)writePropertyListFile(temp / relative, PropertyValue(std::move(keys)));
    }

    TempFolder temp;
    std::string home;
    AppPlaceRoots roots;
    FakeCommandRunner runner;
};

TEST_F(LaunchItemsTest, PlistsOfTheThreeFoldersWithLabelsAndPrograms) {
    ScopedSystemRoot root(temp.mkdir("root"));
    plist("home/Library/LaunchAgents/com.example.user-off.plist",
          {{"Label", "com.example.user-off"}, {"Program", "/usr/local/bin/agent"}});
    plist("home/Library/LaunchAgents/args.plist",
          {{"Label", "args"}, {"ProgramArguments", PropertyValue::Array{"/opt/tool", "--run"}}});
    plist("home/Library/LaunchAgents/Com.Example.Shared.plist", {{"Program", ""}});  // label from the name
    // Not the same as a missing label: an empty one is kept as it is, and so appears as "" in the
    // list below, while a missing one falls back to the file name.
    plist("home/Library/LaunchAgents/empty-label.plist", {{"Label", ""}});
    temp.write("home/Library/LaunchAgents/garbage.plist", "not a plist");
    // The ending is matched by case, so this file is not listed at all, whereas the unreadable
    // garbage.plist is listed under its file name.
    temp.write("home/Library/LaunchAgents/upper.PLIST", "x");
    plist("root/Library/LaunchAgents/global.plist",
          {{"Label", "b.global"}, {"ProgramArguments", PropertyValue::Array{"/bin/x", 3}}});
    plist("root/Library/LaunchDaemons/daemon.plist", {{"Label", "A.daemon"}, {"Program", "/usr/sbin/d"}});

    auto items = AppsScanner::listLaunchItems(runner, roots);
    std::vector<std::string> labels;
    for (const auto& item : items) labels.push_back(item.label);
    // Sorted without regard to case: "A.daemon" comes before "args", and "Com.Example.Shared"
    // before "com.example.user-off". A plain byte order would put both capitals ahead of "args".
    EXPECT_EQ(labels, (std::vector<std::string>{"", "A.daemon", "args", "b.global", "Com.Example.Shared",
                                                "com.example.user-off", "garbage"}));

    // No launchd here disables a job, and none is asked.
    for (const auto& item : items) EXPECT_TRUE(item.enabled) << item.label;
    EXPECT_TRUE(runner.calls().empty());
    EXPECT_EQ(test::findBy(items, &StartupItem::label, "com.example.user-off").program, "/usr/local/bin/agent");
    EXPECT_EQ(test::findBy(items, &StartupItem::label, "com.example.user-off").kind, StartupItem::Kind::userAgent);
    EXPECT_EQ(test::findBy(items, &StartupItem::label, "Com.Example.Shared").program, "");
    EXPECT_EQ(test::findBy(items, &StartupItem::label, "args").program, "/opt/tool");
    EXPECT_EQ(test::findBy(items, &StartupItem::label, "b.global").program, "");  // not all arguments are text
    EXPECT_EQ(test::findBy(items, &StartupItem::label, "b.global").kind, StartupItem::Kind::globalAgent);
    EXPECT_EQ(test::findBy(items, &StartupItem::label, "A.daemon").kind, StartupItem::Kind::daemon);
    EXPECT_EQ(test::findBy(items, &StartupItem::label, "A.daemon").path,
              temp / "root/Library/LaunchDaemons/daemon.plist");
    // The path serves as the identity, because labels come from file content and two files may
    // carry the same one.
    EXPECT_EQ(test::findBy(items, &StartupItem::label, "A.daemon").id,
              test::findBy(items, &StartupItem::label, "A.daemon").path);
}

TEST_F(LaunchItemsTest, SystemdUnitsWithTheirEnabledState) {
    roots.userUnits = {temp.mkdir("home/.config/systemd/user")};
    roots.systemUnits = {temp.mkdir("etc/systemd/system")};
    temp.write("home/.config/systemd/user/sync.service", "[Service]\nExecStart=/home/u/bin/sync --watch\n");
    // A unit name that looks like an option. The "--" in the expected arguments keeps systemctl
    // from reading it as one; without it the call would not match the answer below.
    temp.write("home/.config/systemd/user/--help.service", "[Service]\nExecStart=/bin/true\n");
    temp.write("home/.config/systemd/user/quiet.timer", "[Timer]\nOnBootSec=5m\n");
    temp.write("home/.config/systemd/user/never.service",
               "[Service]\nExecStart=/bin/gone\n[Install]\nWantedBy=default.target\n");
    // The link has the unit's own name inside a ".wants" folder, which is what marks a unit as
    // enabled when systemctl is silent. The folder itself must not show up as an item.
    temp.symlink("home/.config/systemd/user/timers.target.wants/quiet.timer", "../quiet.timer");
    temp.write("etc/systemd/system/backup.service", "[Service]\nExecStart=/usr/local/sbin/backup\n");
    test::answerLocate(runner, "systemctl", "/usr/bin/systemctl");
    runner.answer("/usr/bin/systemctl", {"--user", "is-enabled", "--", "sync.service"}, test::output("enabled\n"));
    // For is-enabled, exit code 1 comes with a perfectly good answer, so the printed word has to
    // be read even though the command did not end with zero.
    runner.answer("/usr/bin/systemctl", {"--user", "is-enabled", "--", "--help.service"},
                  test::output("disabled\n", 1));
    // Units of the system folder are asked about without "--user", because the user manager does
    // not know them.
    runner.answer("/usr/bin/systemctl", {"is-enabled", "--", "backup.service"}, test::output("masked\n", 1));
    // quiet.timer and never.service: no answer (no user manager): their
    // folder's links say; never.service was never enabled.

    auto items = AppsScanner::listLaunchItems(runner, roots);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].label, "--help.service");
    EXPECT_FALSE(items[0].enabled);
    // The program is the first word of ExecStart, so the "--watch" argument is cut.
    EXPECT_EQ(test::findBy(items, &StartupItem::label, "sync.service").program, "/home/u/bin/sync");
    EXPECT_TRUE(test::findBy(items, &StartupItem::label, "sync.service").enabled);
    EXPECT_EQ(test::findBy(items, &StartupItem::label, "sync.service").kind, StartupItem::Kind::userAgent);
    EXPECT_TRUE(test::findBy(items, &StartupItem::label, "quiet.timer").enabled);
    EXPECT_FALSE(test::findBy(items, &StartupItem::label, "never.service").enabled);
    // A masked unit cannot be started, so it counts as not enabled, just like a disabled one.
    EXPECT_FALSE(test::findBy(items, &StartupItem::label, "backup.service").enabled);
    EXPECT_EQ(test::findBy(items, &StartupItem::label, "backup.service").kind, StartupItem::Kind::daemon);
}

// The runner has been given no answers here, so systemctl is not found and the links are the sole
// evidence.
TEST_F(LaunchItemsTest, WithoutSystemctlTheUnitsFolderSaysWhichAreEnabled) {
    roots.systemUnits = {temp.mkdir("etc/systemd/system")};
    temp.write("etc/systemd/system/backup.service", "[Service]\nExecStart=/usr/local/sbin/backup\n");
    temp.write("etc/systemd/system/spare.service",
               "[Service]\nExecStart=/usr/local/sbin/spare\n[Install]\nWantedBy=multi-user.target\n");
    // This link target is absolute, while the timer's link in the test above is relative; both
    // forms must count.
    temp.symlink("etc/systemd/system/multi-user.target.wants/backup.service", "/etc/systemd/system/backup.service");
    // A link of another name, or a file in the folder, enables nothing.
    temp.symlink("etc/systemd/system/multi-user.target.wants/spare-alias.service", "../spare.service");
    auto items = AppsScanner::listLaunchItems(runner, roots);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(test::findBy(items, &StartupItem::label, "backup.service").enabled);
    EXPECT_FALSE(test::findBy(items, &StartupItem::label, "spare.service").enabled);
}

}  // namespace
}  // namespace launchItemsTest
}  // namespace vantry
