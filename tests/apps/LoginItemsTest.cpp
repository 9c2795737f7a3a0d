#include "apps/LoginItems.h"
#include "apps/AppsFixture.h"

#include <gtest/gtest.h>

namespace vantry {
namespace loginItemsTest {
namespace {

using test::FakeCommandRunner;
using test::TempFolder;

class LoginItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folders.configHome = temp.mkdir("config");
        folders.configDirs = {temp.mkdir("etc-xdg")};
    }

    void answerScript(ShellResult result) {
        runner.answer("/usr/bin/osascript", {"-e", AppsScanner::loginItemsScript()}, std::move(result));
    }

    TempFolder temp;
    DesktopApplications::Folders folders;
    FakeCommandRunner runner;
};

TEST_F(LoginItemsTest, SystemEventsLinesBecomeItemsOncePerName) {
    answerScript(
        test::output("  zeta  |||/Applications/Zeta.app\n"
                     "Alpha|||/Applications/Alpha.app\n"
                     "ALPHA|||/Applications/Other.app\n"
                     "No Path|||\n"
                     "Bob's|||Tool|||/Applications/Bob.app\n"
                     "|||/nameless\n"
                     "\n"));
    auto scan = AppsScanner::listLoginItems(runner, folders);
    EXPECT_EQ(scan.outcome.kind, AppleEventsOutcome::Kind::ok);
    ASSERT_EQ(scan.items.size(), 4u);
    EXPECT_EQ(scan.items[0].name, "Alpha");
    EXPECT_EQ(scan.items[0].path, "/Applications/Alpha.app");
    EXPECT_EQ(scan.items[1].name, "Bob's");
    EXPECT_EQ(scan.items[1].path, "Tool");  // cut at the separator
    EXPECT_EQ(scan.items[2].name, "No Path");
    EXPECT_EQ(scan.items[2].id, "No Path");
    EXPECT_EQ(scan.items[2].path, "");
    EXPECT_EQ(scan.items[3].name, "zeta");
    EXPECT_EQ(scan.items[3].id, "/Applications/Zeta.app");
    for (const auto& item : scan.items) EXPECT_TRUE(item.enabled);
    // The script is one argument; nothing is quoted into a shell line.
    auto calls = runner.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arguments.at(1).find("tell application \"System Events\""), 0u);
    EXPECT_EQ(calls[0].timeoutSeconds, 120.0);
}

TEST_F(LoginItemsTest, RefusedAppleEventsGiveTheOutcomeAndTheAutostartEntries) {
    answerScript(ShellResult{"", "execution error: Not authorized to send Apple events to System Events. (-1743)", 1});
    temp.write("etc-xdg/autostart/tracker.desktop", "[Desktop Entry]\nType=Application\nName=tracker\nExec=t\n");
    temp.write("config/autostart/Backup.desktop",
               "[Desktop Entry]\nType=Application\nName=Backup\nExec=b\n"
               "X-GNOME-Autostart-enabled=false\n");
    auto scan = AppsScanner::listLoginItems(runner, folders);
    EXPECT_EQ(scan.outcome.kind, AppleEventsOutcome::Kind::denied);
    EXPECT_EQ(scan.outcome.target, "System Events");
    ASSERT_EQ(scan.items.size(), 2u);
    EXPECT_EQ(scan.items[0].name, "Backup");
    EXPECT_FALSE(scan.items[0].enabled);
    EXPECT_EQ(scan.items[1].name, "tracker");
    EXPECT_EQ(scan.items[1].path, temp / "etc-xdg/autostart/tracker.desktop");
}

TEST_F(LoginItemsTest, WithoutOsascriptTheOutcomeFailsAndAutostartStillAnswers) {
    temp.write("config/autostart/notes.desktop", "[Desktop Entry]\nType=Application\nName=Notes\nExec=n\n");
    auto scan = AppsScanner::listLoginItems(runner, folders);
    EXPECT_EQ(scan.outcome.kind, AppleEventsOutcome::Kind::failed);
    ASSERT_EQ(scan.items.size(), 1u);
    EXPECT_EQ(scan.items[0].name, "Notes");
    EXPECT_TRUE(scan.items[0].enabled);
}

TEST_F(LoginItemsTest, ConsentPendingIsClassified) {
    answerScript(ShellResult{"", "Not authorised to send Apple events to System Events.\n(-1744)", 1});
    auto run = AppsScanner::runAppleScript(runner, AppsScanner::loginItemsScript());
    EXPECT_EQ(run.outcome.kind, AppleEventsOutcome::Kind::consentRequired);
    EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace loginItemsTest
}  // namespace vantry
