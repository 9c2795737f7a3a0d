#include "model/BundleInfo.h"
#include "model/FootprintIdentityCache.h"

#include "platform/MainBundle.h"

#include <gtest/gtest.h>

#include <thread>

namespace vantry {
namespace bundleInfoTest {
namespace {

class BundleInfoTest : public ::testing::Test {
protected:
    void TearDown() override { MainBundle::setInfoDictionaryForTesting(std::nullopt); }
    void use(PropertyValue::Dictionary info) { MainBundle::setInfoDictionaryForTesting(std::move(info)); }
};

TEST_F(BundleInfoTest, TheAppsOwnNameAndVersion) {
    EXPECT_EQ(appDisplayName(), "Vantry");
    EXPECT_FALSE(appShortVersion().empty());
    EXPECT_NE(appShortVersion(), "—");
}

TEST_F(BundleInfoTest, DisplayNameFallsBackToBundleNameThenProcessName) {
    use({{"CFBundleDisplayName", "Shown"}, {"CFBundleName", "Bundle"}});
    EXPECT_EQ(appDisplayName(), "Shown");
    use({{"CFBundleDisplayName", ""}, {"CFBundleName", "Bundle"}});
    EXPECT_EQ(appDisplayName(), "Bundle");
    use({{"CFBundleDisplayName", 7}, {"CFBundleName", ""}});
    EXPECT_EQ(appDisplayName(), "test_model");
    use({});
    EXPECT_EQ(appDisplayName(), "test_model");
}

TEST_F(BundleInfoTest, ShortVersionOnlyFromText) {
    use({{"CFBundleShortVersionString", "2.4.1"}});
    EXPECT_EQ(appShortVersion(), "2.4.1");
    use({{"CFBundleShortVersionString", 3}});
    EXPECT_EQ(appShortVersion(), "—");
    use({{"CFBundleVersion", "241"}});
    EXPECT_EQ(appShortVersion(), "—");
}

TEST(FootprintIdentityCacheTest, OneInstanceThatEvictsTheLeastRecentlyUsed) {
    auto& cache = footprintIdentityCache();
    LRUCache<std::string, FootprintIdentity>* fromThread = nullptr;
    std::thread([&fromThread] { fromThread = &footprintIdentityCache(); }).join();
    EXPECT_EQ(fromThread, &cache);
    EXPECT_EQ(cache.capacity(), 512u);

    auto path = [](int index) { return "/Applications/App" + std::to_string(index) + ".app"; };
    for (int index = 0; index < 512; ++index) {
        cache.insert(FootprintIdentity{.displayName = "App" + std::to_string(index)}, path(index));
    }
    ASSERT_TRUE(cache.value(path(0)));  // now the most recently used
    cache.insert(FootprintIdentity{.displayName = "App512"}, path(512));
    EXPECT_TRUE(cache.value(path(0)));
    EXPECT_FALSE(cache.value(path(1)));
    EXPECT_EQ(cache.value(path(512))->displayName, "App512");
}

}  // namespace
}  // namespace bundleInfoTest
}  // namespace vantry
