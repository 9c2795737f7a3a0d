// A unit held in a state no switch changes is said as such, before and after
// the switch: the real `systemctl --user` over unit files in a home of the
// test's own, with no user manager to reach (a runtime folder of its own and
// a session bus address that leads nowhere), so it works on the files alone
// as it does in a chroot. The state each unit is in is the one systemctl
// prints for it, asked here.
#include "apps/AppsServiceTestSupport.h"
#include "apps/StartupSwitching.h"
#include "base/Text.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace vantry {
namespace unitStateSandboxTest {
namespace {

class UnitStates : public ::testing::Test {
protected:
    void SetUp() override {
        if (::access("/usr/bin/systemctl", X_OK) != 0) GTEST_SKIP() << "systemctl is not installed here";
        home = std::make_unique<test::ScopedEnv>("HOME", temp / "home");
        config = std::make_unique<test::ScopedEnv>("XDG_CONFIG_HOME", temp / "home/.config");
        runtime = std::make_unique<test::ScopedEnv>("XDG_RUNTIME_DIR", temp.mkdir("run"));
        bus = std::make_unique<test::ScopedEnv>("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + temp / "run/no-bus");
        units = temp.mkdir("home/.config/systemd/user");
        // systemctl looks for units only here, never in this machine's
        // /usr/lib/systemd/user or /etc/systemd/user.
        unitPath = std::make_unique<test::ScopedEnv>("SYSTEMD_UNIT_PATH", units);
        temp.mkdir("etc/systemd/system");
        temp.mkdir("home/.config/autostart");
        temp.mkdir("etc/xdg/autostart");
        harness.parts.commands = std::make_shared<SystemCommandRunner>();
    }
    void TearDown() override { harness.release(); }

    // systemctl's own word for the unit's state.
    std::string systemctlSays(const std::string& unit) {
        const ShellResult said = runCommand("/usr/bin/systemctl", {"--user", "is-enabled", "--", unit}, 30.0);
        return std::string(trimmedView(said.out));
    }
    void readList() {
        harness.service().readStartupItems();
        ASSERT_TRUE(harness.waitFor([&] { return harness.apps.startupScanned(); }));
    }
    std::optional<BTMItem> item(const std::string& name) const {
        for (const auto& entry : harness.apps.startupItems())
            if (entry.name == name) return entry;
        return std::nullopt;
    }

    test::TempFolder temp;
    std::unique_ptr<test::ScopedEnv> home, config, runtime, bus, unitPath;
    std::string units;
    test::AppsServiceHarness harness{temp};
};

// A unit linked to /dev/null: listed, off and "masked"; switching it on
// leaves it masked, and the row and the toast say so and how to release it.
TEST_F(UnitStates, AMaskedUnitIsSaidMaskedBeforeAndAfterItsSwitch) {
    std::filesystem::create_symlink("/dev/null", units + "/t7mask.service");
    ASSERT_EQ(systemctlSays("t7mask.service"), "masked");
    readList();
    auto before = item("t7mask.service");
    ASSERT_TRUE(before) << "the masked unit is listed";
    EXPECT_FALSE(before->enabled);
    EXPECT_EQ(before->unitState, std::string("masked"));

    harness.service().setBackgroundItem(*before, true);
    ASSERT_TRUE(harness.waitFor([&] { return !harness.toasts.empty(); }));
    const std::string said = "t7mask.service is masked, so systemctl can't turn it on; \u201Csystemctl --user unmask "
                             "t7mask.service\u201D releases it.";
    EXPECT_EQ(harness.toasts.front().text, said);
    EXPECT_EQ(harness.toasts.front().style, ToastStyle::error);
    const auto& failures = harness.apps.startupFailures();
    ASSERT_TRUE(failures.contains(units + "/t7mask.service"));
    EXPECT_EQ(failures.at(units + "/t7mask.service"), said) << "the row keeps saying it";
    EXPECT_EQ(systemctlSays("t7mask.service"), "masked");
    ASSERT_TRUE(harness.waitFor([&] {
        auto after = item("t7mask.service");
        return after && after->unitState == std::string("masked") && !after->enabled;
    }));
}

// A unit with no [Install] section is "static": on, and no switch turns it
// off; one with [Install] is switched as asked and shows no state of its own.
TEST_F(UnitStates, AStaticUnitIsSaidStaticAndAnOrdinaryOneSwitches) {
    temp.write("home/.config/systemd/user/t7static.service", "[Service]\nExecStart=/bin/true\n");
    temp.write("home/.config/systemd/user/t7on.service",
               "[Service]\nExecStart=/bin/true\n[Install]\nWantedBy=default.target\n");
    ASSERT_EQ(systemctlSays("t7static.service"), "static");
    ASSERT_EQ(systemctlSays("t7on.service"), "disabled");
    readList();
    auto fixed = item("t7static.service");
    auto ordinary = item("t7on.service");
    ASSERT_TRUE(fixed && ordinary);
    EXPECT_TRUE(fixed->enabled);
    EXPECT_EQ(fixed->unitState, std::string("static"));
    EXPECT_FALSE(ordinary->enabled);
    EXPECT_EQ(ordinary->unitState, std::nullopt);

    harness.service().setBackgroundItem(*ordinary, true);
    ASSERT_TRUE(harness.waitFor([&] { return item("t7on.service") && item("t7on.service")->enabled; }));
    EXPECT_EQ(systemctlSays("t7on.service"), "enabled");
    EXPECT_TRUE(harness.toasts.empty()) << "enabled as read back, though the manager could not start it";

    harness.service().setBackgroundItem(*fixed, false);
    ASSERT_TRUE(harness.waitFor([&] { return !harness.toasts.empty(); }));
    EXPECT_EQ(harness.toasts.front().text,
              "t7static.service is static: it has no [Install] section, so it runs whenever another unit needs it "
              "and systemctl can't turn it off; \u201Csystemctl --user mask t7static.service\u201D stops it for good.");
    EXPECT_EQ(systemctlSays("t7static.service"), "static");
}

}  // namespace
}  // namespace unitStateSandboxTest
}  // namespace vantry
