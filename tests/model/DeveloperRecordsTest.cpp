#include "model/DotfileEntry.h"
#include "model/DotfolderGuide.h"
#include "model/NodeModulesEntry.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace vantry {
namespace developerRecordsTest {
namespace {

using namespace std::chrono_literals;
constexpr auto kDay = 24h;

TEST(DotfileEntryTest, DaysSinceTheLatestKnownActivity) {
    const Date now = std::chrono::system_clock::now();
    DotfileEntry entry{.name = ".tool"};
    EXPECT_EQ(entry.daysSinceActive(now), 0);

    entry.lastModified = now - 20 * kDay;
    EXPECT_EQ(entry.daysSinceActive(now), 20);
    entry.lastAccessed = now - 10 * kDay - 23h;  // truncated toward zero
    EXPECT_EQ(entry.daysSinceActive(now), 10);
    entry.lastModified = now - 400 * kDay;
    entry.lastActive = now - 3 * kDay;  // the active date wins over the others
    EXPECT_EQ(entry.daysSinceActive(now), 3);
    entry.lastActive = now + 5 * kDay;
    EXPECT_EQ(entry.daysSinceActive(now), 0);
}

TEST(DotfileEntryTest, DormantOnlyForOldDataWithAnActiveDate) {
    const Date now = std::chrono::system_clock::now();
    DotfileEntry config{.name = ".cfg", .isConfig = true, .lastActive = now - 730 * kDay};
    EXPECT_FALSE(config.isDormant(now));

    DotfileEntry data{.name = ".data", .lastActive = now - 365 * kDay};
    EXPECT_TRUE(data.isDormant(now));
    data.lastActive = now - 364 * kDay;
    EXPECT_FALSE(data.isDormant(now));

    DotfileEntry noActive{.name = ".old", .lastModified = now - 2000 * kDay, .lastAccessed = now - 2000 * kDay};
    EXPECT_FALSE(noActive.isDormant(now));
}

TEST(NodeModulesEntryTest, ReclaimableWhenPushedAndNinetyDaysOld) {
    const Date now = std::chrono::system_clock::now();
    NodeModulesEntry entry{.path = "/p/node_modules", .lastModified = now - 89 * kDay, .pushed = true};
    EXPECT_FALSE(entry.isReclaimable(now));
    entry.lastModified = now - 90 * kDay;
    EXPECT_TRUE(entry.isReclaimable(now));
    entry.pushed = false;
    EXPECT_FALSE(entry.isReclaimable(now));
}

TEST(DotfolderGuideTest, TableEntriesAreExactAndCaseSensitive) {
    auto npm = DotfolderGuide::lookup(".npm");
    ASSERT_TRUE(npm);
    EXPECT_EQ(npm->whatItIs, "npm's download cache, logs, and npx scratch space.");
    EXPECT_EQ(npm->safeToClear.size(), 3u);
    EXPECT_EQ(npm->correctPath, "Equivalent to `npm cache clean --force`.");
    EXPECT_FALSE(DotfolderGuide::lookup(".NPM"));
    EXPECT_FALSE(DotfolderGuide::lookup("npm"));

    auto cache = DotfolderGuide::lookup(".cache");
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache->whatItIs, "Generic XDG cache shared by many CLI tools.");

    for (const char* name : {".ssh", ".gnupg", ".aws"}) {
        auto guide = DotfolderGuide::lookup(name);
        ASSERT_TRUE(guide) << name;
        EXPECT_TRUE(guide->neverDelete) << name;
        EXPECT_TRUE(guide->safeToClear.empty()) << name;
    }
    auto android = DotfolderGuide::lookup(".android");
    ASSERT_TRUE(android);
    EXPECT_EQ(android->safeToClear, (std::vector<ClearTarget>{{"cache", "cache"}}));
}

TEST(DotfolderGuideTest, CacheNamedFoldersGetTheGenericGuide) {
    for (const char* name : {".node-cache", "cache", ".cache.d.cache", "Some_CACHE", ".Tool.Cache", "x-cache"}) {
        auto guide = DotfolderGuide::lookup(name);
        ASSERT_TRUE(guide) << name;
        EXPECT_EQ(guide->whatItIs, std::string("A cache folder (") + name + ").");
        EXPECT_EQ(guide->breaksIfRemoved, "Nothing permanent — it re-downloads/rebuilds on next use.");
        EXPECT_EQ(guide->safeToClear, (std::vector<ClearTarget>{{"", "the whole cache"}}));
        EXPECT_FALSE(guide->managedBy);
        EXPECT_FALSE(guide->neverDelete);
    }
    for (const char* name : {".cached", ".mycache", ".caches", ".cache-old", ""}) {
        EXPECT_FALSE(DotfolderGuide::lookup(name)) << name;
    }
}

class ClearPlanTest : public ::testing::Test {
protected:
    DotfileEntry folder(const std::string& name) {
        return DotfileEntry{.id = name, .name = name, .path = home.mkdir(name), .isDir = true};
    }
    test::TempFolder home;
};

TEST_F(ClearPlanTest, KeepsExistingTargetsInOrderWithTheirLabels) {
    DotfileEntry cargo = folder(".cargo");
    home.mkdir(".cargo/registry/cache");
    home.mkdir(".cargo/git/checkouts");
    home.mkdir(".cargo/bin");
    auto plan = cargo.clearPlan();
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->paths, (std::vector<std::string>{home / ".cargo/registry/cache", home / ".cargo/git/checkouts"}));
    EXPECT_EQ(plan->label, "registry cache, git checkouts");

    DotfileEntry npm = folder(".npm");
    EXPECT_FALSE(npm.clearPlan());  // none of its targets exists
    home.write(".npm/_logs");       // a file counts as well
    auto npmPlan = npm.clearPlan();
    ASSERT_TRUE(npmPlan);
    EXPECT_EQ(npmPlan->label, "logs");
}

TEST_F(ClearPlanTest, AWholeFolderTargetIsCalledTheCache) {
    for (const char* name : {".pnpm-store", ".expo", ".gradle-cache"}) {
        DotfileEntry entry = folder(name);
        auto plan = entry.clearPlan();
        ASSERT_TRUE(plan) << name;
        EXPECT_EQ(plan->paths, std::vector<std::string>{entry.path});
        EXPECT_EQ(plan->label, "the cache");
    }
}

TEST_F(ClearPlanTest, NoPlanForProtectedUnknownOrNonFolders) {
    for (const char* name : {".ssh", ".gnupg", ".aws", ".pyenv", ".unknown"}) {
        EXPECT_FALSE(folder(name).clearPlan()) << name;
    }
    DotfileEntry gradleFile{.name = ".gradle", .path = home.write(".gradle-file"), .isDir = false};
    EXPECT_FALSE(gradleFile.clearPlan());
}

TEST_F(ClearPlanTest, SymbolicLinksAreNotClearTargets) {
    test::TempFolder elsewhere;
    elsewhere.mkdir("precious");
    DotfileEntry npm = folder(".npm");
    home.symlink(".npm/_cacache", elsewhere / "precious");
    EXPECT_FALSE(npm.clearPlan());

    // A link standing in for the whole folder is not cleared either.
    home.symlink(".expo", elsewhere / "precious");
    DotfileEntry expo{.name = ".expo", .path = home / ".expo", .isDir = true};
    EXPECT_FALSE(expo.clearPlan());
}

}  // namespace
}  // namespace developerRecordsTest
}  // namespace vantry
