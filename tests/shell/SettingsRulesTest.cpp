// The plain rules behind the Maintenance, Autopilot and Menu Bar tabs: where
// a dropped quick tool lands, which folders may be watched (a real tree with
// links), and the short texts shown for kept paths, never-suggest entries and
// sweeps.
#include "platform/Places.h"
#include "platform/SystemRoot.h"
#include "app/QuickToolDrop.h"
#include "app/SettingsLines.h"
#include "app/WatchedFolderCheck.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace vantry {
namespace settingsRulesTest {
namespace {

using T = QuickToolID;

// MARK: - Dropping a tool

// Nine tiles of 40 × 40 in one row of eight 8 apart, the ninth on a second
// row, as the two groups lay them out (the last two behind "More").
std::vector<ToolFrame> nineFrames() {
    std::vector<ToolFrame> frames;
    int index = 0;
    for (QuickToolID tool : allCases<QuickToolID>()) {
        const bool behindMore = index >= 7;
        const int column = behindMore ? index - 7 : index;
        frames.push_back({tool, column * 48.0, behindMore ? 100.0 : 0.0, 40, 40});
        ++index;
    }
    return frames;
}

TEST(QuickToolDrop, ATileGoesBeforeOrAfterTheTileUnderThePointer) {
    const std::vector<QuickToolID> order = defaultToolOrder();
    const auto frames = nineFrames();
    struct Case {
        const char* name;
        QuickToolID dragged;
        double x, y;
        std::optional<std::vector<QuickToolID>> expected;
    };
    const std::vector<Case> cases{
        {"left half of a later tile", T::dns, 48 * 2 + 5, 20,
         std::vector{T::ip, T::dns, T::ports, T::strip, T::mic, T::files, T::present, T::awake, T::eject}},
        {"right half of a later tile", T::dns, 48 * 2 + 35, 20,
         std::vector{T::ip, T::ports, T::dns, T::strip, T::mic, T::files, T::present, T::awake, T::eject}},
        {"exactly on the middle line goes before", T::dns, 48 * 2 + 20, 20,
         std::vector{T::ip, T::dns, T::ports, T::strip, T::mic, T::files, T::present, T::awake, T::eject}},
        {"left half of an earlier tile", T::mic, 5, 20,
         std::vector{T::mic, T::dns, T::ip, T::ports, T::strip, T::files, T::present, T::awake, T::eject}},
        // The worked example: the 7th tool onto the first tile behind "More".
        {"7th onto the right half of the first behind More swaps across", T::present, 35, 120,
         std::vector{T::dns, T::ip, T::ports, T::strip, T::mic, T::files, T::awake, T::present, T::eject}},
        {"7th onto the left half of the first behind More stays", T::present, 5, 120, order},
        {"back across from behind More", T::eject, 5, 20,
         std::vector{T::eject, T::dns, T::ip, T::ports, T::strip, T::mic, T::files, T::present, T::awake}},
        {"empty space between tiles", T::dns, 48 * 3 - 4, 20, std::nullopt},
        {"its own starting place", T::ports, 48 * 2 + 20, 20, std::nullopt},
        {"below every tile", T::dns, 10, 300, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(droppedToolOrder(order, c.dragged, c.x, c.y, frames), c.expected) << c.name;
    }
}

TEST(QuickToolDrop, ToolsMissingFromTheOrderChangeNothingAndTheFirstCopyMoves) {
    const auto frames = nineFrames();
    // The dragged tool is not in the order.
    EXPECT_EQ(droppedToolOrder({T::ip, T::ports}, T::dns, 48 + 5, 20, frames), std::nullopt);
    // The target is not in the order.
    EXPECT_EQ(droppedToolOrder({T::dns, T::ip}, T::dns, 48 * 2 + 5, 20, frames), std::nullopt);
    // A tool listed twice: its first place is the one that moves.
    EXPECT_EQ(droppedToolOrder({T::dns, T::ip, T::dns, T::ports}, T::dns, 48 * 2 + 35, 20, frames),
              (std::vector{T::ip, T::dns, T::ports, T::dns}));
}

// MARK: - Watched folders

class WatchedFolderCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        home = tree.mkdir("home/ada");
        projects = tree.mkdir("home/ada/code/projects");
        tree.mkdir("home/ada/.ssh/keys");
        tree.mkdir("home/ada/Documents");
        file = tree.write("home/ada/code/notes.txt", "x");
        tree.symlink("home/ada/shortcut", projects);
        tree.symlink("home/ada/dangling", tree / "home/ada/gone");
        tree.write("mounts/proc/self/mountinfo", "22 1 259:2 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n");
    }

    DeletionGuard::Lists lists() const {
        Places::Sources sources;
        sources.home = home;
        sources.systemRoot = SystemRoot::root();
        sources.mountTableRoot = tree / "mounts";
        sources.uid = ::getuid();
        return DeletionGuard::Lists::build(Places(sources));
    }

    std::expected<std::string, WatchedFolderError> check(const std::string& path,
                                                         const std::vector<std::string>& listed = {}) const {
        return checkWatchedFolder(path, home, listed, lists());
    }

    test::TempFolder tree;
    std::string home;
    std::string projects;
    std::string file;
};

TEST_F(WatchedFolderCheckTest, AFolderIsResolvedBeforeItIsWatched) {
    EXPECT_EQ(check(projects), projects);
    // Through a link, or with ".." and a trailing slash, it is the same folder.
    EXPECT_EQ(check(home + "/shortcut"), projects);
    EXPECT_EQ(check(home + "/code/projects/../projects/"), projects);
    // Already listed under another spelling: the listed text, so nothing is added twice.
    EXPECT_EQ(check(projects, {home + "/shortcut"}), home + "/shortcut");
    EXPECT_EQ(check(home + "/shortcut", {projects}), projects);
}

TEST_F(WatchedFolderCheckTest, PlacesThatMustNotBeWatchedAreRefused) {
    struct Case {
        std::string path;
        WatchedFolderError error;
    };
    const std::vector<Case> cases{
        {"relative/path", WatchedFolderError::notLocal},
        {"", WatchedFolderError::notLocal},
        {tree / "home/ada/gone", WatchedFolderError::missing},
        {home + "/dangling", WatchedFolderError::missing},
        {file, WatchedFolderError::notAFolder},
        {home, WatchedFolderError::homeFolder},
        {home + "/code/..", WatchedFolderError::homeFolder},
        {"/", WatchedFolderError::protectedPlace},
        {"/usr", WatchedFolderError::protectedPlace},
        {home + "/.ssh/keys", WatchedFolderError::protectedPlace},
        {home + "/Documents", WatchedFolderError::protectedPlace},
    };
    for (const auto& c : cases) {
        const auto result = check(c.path);
        ASSERT_FALSE(result.has_value()) << c.path;
        EXPECT_EQ(result.error(), c.error) << c.path;
        EXPECT_FALSE(userMessage(c.error).empty());
    }
}

TEST_F(WatchedFolderCheckTest, AFolderThatCannotBeListedIsRefused) {
    if (::geteuid() == 0) GTEST_SKIP() << "root lists every folder";
    const std::string locked = tree.mkdir("home/ada/code/locked");
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    const auto result = check(locked);
    ::chmod(locked.c_str(), 0700);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), WatchedFolderError::unreadable);
}

// MARK: - Short texts

TEST(SettingsLines, KeptPathsShowTheirLastTwoParts) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"/Library/Caches/com.example.app", "Caches/com.example.app"},
        {"/home/ada/.cache/pip/", ".cache/pip"},
        {"/tmp", "tmp"},
        {"/", "/"},
        {"", ""},
        {"//", "//"},
        {"relative/a/b", "a/b"},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(SettingsLines::keepListShortName(path), expected) << path;
}

TEST(SettingsLines, NeverSuggestEntriesShowTheBundlesName) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"/Applications/Slack.app", "Slack"},
        {"/Applications/Slack.app/", "Slack"},
        {"org.gnome.Calculator.desktop", "org.gnome.Calculator"},
        {"firefox", "firefox"},
        {"/opt/.hidden", ".hidden"},
        {"/", "/"},
    };
    for (const auto& [entry, expected] : cases) {
        EXPECT_EQ(SettingsLines::neverSuggestDisplayName(entry), expected) << entry;
    }
}

TEST(SettingsLines, ASweepShowsItsTimeOnATwelveHourClockAndItsSize) {
    {
        test::ScopedEnv zone("TZ", "UTC");
        ::tzset();
        const Date base = std::chrono::sys_days{std::chrono::year{2026} / 3 / 14};
        struct Case {
            std::chrono::minutes at;
            double gb;
            std::string expected;
        };
        const std::vector<Case> cases{
            {std::chrono::hours(15) + std::chrono::minutes(5), 1.6, "3:05 \u00B7 1.6 GB"},
            {std::chrono::minutes(7), 0.3, "12:07 \u00B7 300 MB"},  // under a gigabyte, never "0 GB"
            {std::chrono::hours(9) + std::chrono::minutes(41), 12.0, "9:41 \u00B7 12 GB"},
        };
        for (const auto& c : cases) {
            EXPECT_EQ(SettingsLines::sweepLine(base + c.at, c.gb, "en_US"), c.expected);
        }
        // The clock does not follow the locale: a German locale keeps 3:05.
        const std::string german =
            SettingsLines::sweepLine(base + std::chrono::hours(15) + std::chrono::minutes(5), 1.6, "de_DE");
        EXPECT_EQ(german.substr(0, 4), "3:05");
    }
    ::tzset();
}

}  // namespace
}  // namespace settingsRulesTest
}  // namespace vantry
