#include "apps/FootprintBlindSpots.h"
#include "apps/InstalledAppIdentity.h"
#include "model/FootprintIdentityCache.h"
#include "platform/Log.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace vantry {
namespace footprintBlindSpotsTest {
namespace {

using Kind = FootprintBlindSpots::Kind;

std::size_t readLines() {
    std::size_t count = 0;
    for (const auto& record : Log::recent()) count += record.category == "footprint-blind-spots" ? 1 : 0;
    return count;
}

class FootprintBlindSpotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FootprintBlindSpots::clear();
        Log::clearRecent();
    }
    void TearDown() override { FootprintBlindSpots::clear(); }
    test::ScopedEnv home{"HOME", "/home/ada"};
};

TEST_F(FootprintBlindSpotsTest, EachPlaceOnceWithItsFirstKindAndAbbreviated) {
    FootprintBlindSpots::record("/home/ada/.cache/tool", "part of it is closed to this account", Kind::sizeIsAFloor);
    FootprintBlindSpots::record("/home/ada/.cache/tool", "the folder would not open", Kind::couldNotLook);
    FootprintBlindSpots::record("/var/log/tool", "the folder would not open", Kind::couldNotLook);
    FootprintBlindSpots::record("/home/ada/.config", "the folder would not open", Kind::couldNotLook);
    EXPECT_EQ(FootprintBlindSpots::allPlaces(), (std::vector<std::string>{"/var/log/tool", "~/.cache/tool", "~/.config"}));
    EXPECT_EQ(FootprintBlindSpots::unsearchedPlaces(), (std::vector<std::string>{"/var/log/tool", "~/.config"}));
    EXPECT_EQ(readLines(), 3u);
    const auto records = Log::recent();
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const LogRecord& record) {
        return record.message == "could not read ~/.cache/tool — part of it is closed to this account";
    }));
}

TEST_F(FootprintBlindSpotsTest, HoldsAtMostTwentyFourPlacesUntilEmptied) {
    for (int index = 0; index < 30; ++index) {
        FootprintBlindSpots::record("/p/" + std::to_string(100 + index), "the folder would not open",
                                    index < 24 ? Kind::sizeIsAFloor : Kind::couldNotLook);
    }
    EXPECT_EQ(FootprintBlindSpots::allPlaces().size(), 24u);
    EXPECT_TRUE(FootprintBlindSpots::unsearchedPlaces().empty());  // the late couldNotLook places were dropped
    EXPECT_EQ(readLines(), 24u);
    // A new batch of surveys starts from an empty register.
    FootprintBlindSpots::clear();
    FootprintBlindSpots::record("/p/new", "the folder would not open", Kind::couldNotLook);
    EXPECT_EQ(FootprintBlindSpots::allPlaces(), (std::vector<std::string>{"/p/new"}));
}

TEST(InstalledAppIdentityTest, ABundleIsKnownByWhatItHolds) {
    test::TempFolder temp;
    const std::string bundle = temp / "Tool.app";
    temp.write("Tool.app/Contents/MacOS/Tool", "x");
    temp.write("Tool.app/Contents/MacOS/tool-helper.sh", "x");
    temp.mkdir("Tool.app/Contents/Library/LoginItems/Tool Login.app");
    temp.mkdir("Tool.app/Contents/XPCServices/com.acme.fetcher.xpc");
    temp.mkdir("Tool.app/Contents/PlugIns/Share.appex");
    temp.mkdir("Tool.app/Contents/Frameworks/Tool.framework");  // the same name once
    InstalledApp app(bundle, "Tool", bundle, "com.acme.tool", "1", 0, 0, {}, std::nullopt, std::nullopt, false, false,
                     "", false, std::nullopt);
    FootprintIdentity identity = makeFootprintIdentity(app);
    std::sort(identity.embeddedNames.begin(), identity.embeddedNames.end());
    EXPECT_EQ(identity.embeddedNames, (std::vector<std::string>{"Share", "Tool", "Tool Login",
                                                                 "com.acme.fetcher", "tool-helper.sh"}));
    EXPECT_EQ(identity.bundleID, "com.acme.tool");
    EXPECT_EQ(identity.displayName, "Tool");
    EXPECT_FALSE(identity.teamID);
    EXPECT_FALSE(identity.publisher);

    // Without a MacOS folder the other folders still name it.
    temp.write("Bare.app/Contents/PlugIns/Only.plugin/x", "x");
    EXPECT_EQ(embeddedNames(temp / "Bare.app"), (std::vector<std::string>{"Only"}));

    // The cache answers a second time without reading the bundle again.
    footprintIdentityCache().insert(std::nullopt, bundle);
    EXPECT_EQ(cachedFootprintIdentity(app).embeddedNames.size(), 5u);
    std::filesystem::remove_all(temp / "Tool.app/Contents");
    EXPECT_EQ(cachedFootprintIdentity(app).embeddedNames.size(), 5u);
    footprintIdentityCache().insert(std::nullopt, bundle);
    EXPECT_TRUE(cachedFootprintIdentity(app).embeddedNames.empty());
}

}  // namespace
}  // namespace footprintBlindSpotsTest
}  // namespace vantry
