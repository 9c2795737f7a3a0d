// The dot-file scan over a small fixture home: what is listed, who owns it,
// its dates and the order.
#include "developer/DotfileScanner.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace vantry {
namespace dotfileScannerTest {
namespace {

using test::TempFolder;

// Sets a path's modification time to `daysAgo` days before now (links not followed).
void age(const std::string& path, double daysAgo) {
    const auto when = std::chrono::system_clock::now() - std::chrono::duration<double>(daysAgo * 86400.0);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
    const timeval times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::lutimes(path.c_str(), times), 0) << path;
}

void writeBytes(const std::string& path, std::size_t bytes) { std::ofstream(path) << std::string(bytes, 'x'); }

const DotfileEntry* named(const std::vector<DotfileEntry>& entries, const std::string& name) {
    auto found = std::find_if(entries.begin(), entries.end(), [&](const DotfileEntry& e) { return e.name == name; });
    return found == entries.end() ? nullptr : &*found;
}

TEST(DotfileScannerTest, OwnersComeFromTheTableOrTheNameWithItsKeywords) {
    struct Case {
        const char* name;
        const char* owner;
        bool isConfig;
    };
    const Case cases[] = {
        {".zshrc", "Your shell (zsh)", true},  {".npm", "npm cache", false},
        {".DS_Store", "Files metadata", false}, {".foo_cache", "Foo_cache", false},
        {".foorc", "Foorc", true},             {".zsh_history", "Zsh_history", false},
        {".lesshst", "Lesshst", true},         {".terraform.d", "Terraform.d", true},
        {".local", "Local", true},             {".pip-store", "Pip-store", false},
        {".Xauthority", "Xauthority", true},   {".npm-TOKEN", "Npm-TOKEN", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DotfileScanner::classify(c.name), (DotfileScanner::Owner{c.owner, c.isConfig})) << c.name;
    }
}

TEST(DotfileScannerTest, ListsHiddenHomeEntriesAndTheConfigFoldersChildren) {
    TempFolder home;
    for (const char* name : {".Trash/x", ".localized", ".CFUserTextEncoding", "visible.txt", ".config/.DS_Store"})
        home.write(name, "x");
    home.mkdir(".config/gh");
    home.write(".zshrc", "export A=1\n");
    home.write(".foo_cache/data", "x");
    const std::string xdg = home.mkdir("elsewhere-config");
    home.write("elsewhere-config/kitty/kitty.conf", "x");

    const auto entries = DotfileScanner::scan(home.path(), {home / ".config", xdg});
    std::vector<std::string> names;
    for (const auto& entry : entries) names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".foo_cache", ".zshrc", "gh", "kitty"}));

    const auto* gh = named(entries, "gh");
    ASSERT_TRUE(gh);
    EXPECT_EQ(gh->owner, "~/.config/gh");
    EXPECT_TRUE(gh->isConfig);
    EXPECT_TRUE(gh->isDir);
    EXPECT_EQ(gh->id, home / ".config/gh");
    EXPECT_EQ(named(entries, "kitty")->owner, "~/elsewhere-config/kitty");

    const auto* zshrc = named(entries, ".zshrc");
    EXPECT_FALSE(zshrc->isDir);
    EXPECT_EQ(zshrc->owner, "Your shell (zsh)");
    ASSERT_TRUE(zshrc->lastModified);
    EXPECT_EQ(zshrc->lastActive, zshrc->lastModified);
    for (const auto& entry : entries) EXPECT_FALSE(entry.lastAccessed) << entry.name;
}

TEST(DotfileScannerTest, ActivityLooksOnlyAtTheFolderAndItsDirectChildren) {
    TempFolder home;
    home.write(".tool/deep/deeper/new.txt", "x");
    age(home / ".tool/deep", 300);
    age(home / ".tool", 200);
    // The newest file two levels down does not count.
    const auto entries = DotfileScanner::scan(home.path(), {});
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_TRUE(entries[0].lastActive && entries[0].lastModified);
    EXPECT_EQ(entries[0].lastActive, entries[0].lastModified);
    EXPECT_EQ(entries[0].daysSinceActive(), 200);
    // A direct child newer than the folder carries the activity.
    home.write(".tool/fresh", "x");
    age(home / ".tool", 200);
    age(home / ".tool/fresh", 20);
    EXPECT_EQ(DotfileScanner::scan(home.path(), {}).at(0).daysSinceActive(), 20);
}

TEST(DotfileScannerTest, OnlyTheFirst400ChildrenAreProbed) {
    TempFolder home;
    home.mkdir(".many");
    for (int index = 0; index < 450; ++index) {
        const std::string child = home.write(".many/f" + std::to_string(index), "");
        age(child, 100);
    }
    // Whichever child the listing gives past the 400th: made new, it is not seen.
    const auto listed = [&] {
        std::vector<std::string> order;
        for (const auto& entry : std::filesystem::directory_iterator(home / ".many"))
            order.push_back(entry.path().string());
        return order;
    }();
    age(listed.back(), 1);
    age(home / ".many", 100);
    EXPECT_EQ(DotfileScanner::scan(home.path(), {}).at(0).daysSinceActive(), 100);
    age(listed.front(), 1);
    EXPECT_EQ(DotfileScanner::scan(home.path(), {}).at(0).daysSinceActive(), 1);
}

TEST(DotfileScannerTest, LargestFirstThenTheOneIdleLongerAndTheFutureCountsAsToday) {
    TempFolder home;
    writeBytes(home / ".big", 300'000);
    home.write(".old", "");
    home.write(".recent", "");
    home.write(".future", "");
    age(home / ".old", 400);
    age(home / ".recent", 3);
    age(home / ".future", -30);
    const auto entries = DotfileScanner::scan(home.path(), {});
    std::vector<std::string> order;
    for (const auto& entry : entries) order.push_back(entry.name);
    EXPECT_EQ(order, (std::vector<std::string>{".big", ".old", ".recent", ".future"}));
    EXPECT_GT(entries[0].sizeGB, 0.0);
    EXPECT_EQ(named(entries, ".future")->daysSinceActive(), 0);
}

TEST(DotfileScannerTest, AnUnreadableFolderListsWithSizeZeroAndAStopLeavesSizesAtZero) {
    TempFolder home;
    home.write(".locked/inside", std::string(100'000, 'x'));
    home.write(".open/inside", std::string(100'000, 'x'));
    ::chmod((home / ".locked").c_str(), 0);
    const auto entries = DotfileScanner::scan(home.path(), {});
    ::chmod((home / ".locked").c_str(), 0755);
    ASSERT_TRUE(named(entries, ".locked"));
    if (::geteuid() != 0) {
        EXPECT_EQ(named(entries, ".locked")->sizeGB, 0.0);
    }
    EXPECT_GT(named(entries, ".open")->sizeGB, 0.0);

    std::stop_source stop;
    stop.request_stop();
    const auto stopped = DotfileScanner::scan(home.path(), {}, stop.get_token());
    ASSERT_EQ(stopped.size(), 2u);
    for (const auto& entry : stopped) EXPECT_EQ(entry.sizeGB, 0.0) << entry.name;
}

TEST(DotfileScannerTest, AMissingHomeStillListsTheConfigFolder) {
    TempFolder root;
    root.mkdir("config/nvim");
    const auto entries = DotfileScanner::scan(root / "no-such-home", {root / "config"});
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "nvim");
}

}  // namespace
}  // namespace dotfileScannerTest
}  // namespace vantry
