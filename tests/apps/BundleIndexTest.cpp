#include "apps/BundleIndex.h"
#include "platform/Log.h"
#include "support/DpkgAdminFolder.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace vantry {
namespace bundleIndexTest {
namespace {

using namespace std::chrono_literals;

BundleIndex::Collected living(std::int64_t rows = 4) {
    BundleIndex::Collected collected;
    collected.table = {{"com.apple.finder", {"/System/Library/CoreServices/Finder.app"}},
                       {"com.apple.dock", {"/System/Library/CoreServices/Dock.app"}},
                       {"com.apple.loginwindow", {"/System/Library/CoreServices/loginwindow.app"}},
                       {"org.example.app", {"/Applications/App.app"}}};
    collected.rowCount = rows;
    return collected;
}

std::size_t errorLines() {
    std::size_t count = 0;
    for (const auto& record : Log::recent()) {
        count += record.category == "leftovers" && record.level == LogLevel::error ? 1 : 0;
    }
    return count;
}

class BundleIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        BundleIndex::resetForTesting();
        Log::clearRecent();
    }
    void TearDown() override {
        BundleIndex::setCollectorForTesting({});
        BundleIndex::resetForTesting();
    }
};

TEST_F(BundleIndexTest, TableLowerCasesIdentifiersAndDropsTheDataVolume) {
    auto table = BundleIndex::table({
        BundleIdentifierItem{"/System/Volumes/Data/Applications/A.app", "Org.Example.A"},
        BundleIdentifierItem{"/Applications/A copy.app", "org.example.a"},
        BundleIdentifierItem{"/System/Volumes/Data", "org.example.volume"},
        BundleIdentifierItem{"/x.app", ""},
        BundleIdentifierItem{std::nullopt, "org.example.nopath"},
        BundleIdentifierItem{"/y.app", std::nullopt},
        std::nullopt,
    });
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at("org.example.a"), (std::vector<std::string>{"/Applications/A.app", "/Applications/A copy.app"}));
    EXPECT_EQ(table.at("org.example.volume"), (std::vector<std::string>{"/System/Volumes/Data"}));
}

// Linux keeps no index of bundle identifiers: the installed register
// answers instead, believed because its package tools answered. dpkg-query
// reads a database of the test's own ($DPKG_ADMINDIR), never this machine's.
TEST_F(BundleIndexTest, OnLinuxTheInstalledRegisterAnswers) {
    test::TempFolder folder;
    test::DpkgAdminFolder dpkg(folder / "dpkg");
    dpkg.install({.name = "dpkg", .version = "1.21.22", .architecture = "amd64"});
    test::ScopedEnv admin("DPKG_ADMINDIR", dpkg.path());
    auto result = BundleIndex::current();
    EXPECT_TRUE(result.isTrustworthy);
    EXPECT_TRUE(result.pathsByBundleID.contains("dpkg")) << "the package manager is a package of its own";
    EXPECT_EQ(errorLines(), 0u);
    // Asked again within two minutes: the cached answer.
    EXPECT_EQ(BundleIndex::current(), result);
}

TEST_F(BundleIndexTest, ProofOfLifeDecidesTrust) {
    std::atomic<int> queries = 0;
    BundleIndex::setCollectorForTesting([&] {
        ++queries;
        auto collected = living(9);
        collected.table.erase("com.apple.dock");
        return std::optional<BundleIndex::Collected>(collected);
    });
    const Date now = std::chrono::system_clock::now();
    auto doubtful = BundleIndex::current(now);
    EXPECT_FALSE(doubtful.isTrustworthy);
    EXPECT_TRUE(doubtful.pathsByBundleID.empty());
    EXPECT_EQ(doubtful.rowCount, 9);
    BundleIndex::current(now + 59s);
    EXPECT_EQ(queries, 1);

    BundleIndex::resetForTesting();
    BundleIndex::setCollectorForTesting([&] {
        ++queries;
        return std::optional<BundleIndex::Collected>(living());
    });
    const Date built = std::chrono::system_clock::now();
    auto trusted = BundleIndex::current(built);
    EXPECT_TRUE(trusted.isTrustworthy);
    EXPECT_EQ(trusted.pathsByBundleID.size(), 4u);
    EXPECT_EQ(BundleIndex::current(built + 119s), trusted);
    EXPECT_EQ(queries, 2);
}

TEST_F(BundleIndexTest, FreshnessByTrust) {
    BundleIndex::Cached cached;
    const Date at = std::chrono::system_clock::now();
    EXPECT_EQ(cached.fresh(at), std::nullopt);
    BundleIndexResult trusted{{}, 1, 0.1, true};
    cached.store(trusted, at);
    EXPECT_TRUE(cached.fresh(at + 119s));
    EXPECT_FALSE(cached.fresh(at + 120s));
    EXPECT_TRUE(cached.fresh(at - 10s));  // stored "later" than now
    cached.store(BundleIndexResult::unavailable(), at);
    EXPECT_TRUE(cached.fresh(at + 59s));
    EXPECT_FALSE(cached.fresh(at + 60s));
}

TEST_F(BundleIndexTest, ALateQueryIsUnavailableAndItsAnswerDropped) {
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    BundleIndex::setCollectorForTesting([released] {
        released.wait();
        return std::optional<BundleIndex::Collected>(living());
    });
    auto result = BundleIndex::build(0.05);
    EXPECT_EQ(result, BundleIndexResult::unavailable());
    EXPECT_EQ(errorLines(), 1u);
    release->set_value();
}

TEST_F(BundleIndexTest, CallersArrivingTogetherShareOneBuild) {
    std::atomic<int> queries = 0;
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    BundleIndex::setCollectorForTesting([&queries, released] {
        ++queries;
        released.wait();
        return std::optional<BundleIndex::Collected>(living());
    });
    auto first = std::async(std::launch::async, [] { return BundleIndex::current(); });
    while (queries == 0) std::this_thread::sleep_for(1ms);
    auto second = std::async(std::launch::async, [] { return BundleIndex::current(); });
    release->set_value();
    EXPECT_TRUE(first.get().isTrustworthy);
    EXPECT_TRUE(second.get().isTrustworthy);
    EXPECT_EQ(queries, 1);
}

}  // namespace
}  // namespace bundleIndexTest
}  // namespace vantry
