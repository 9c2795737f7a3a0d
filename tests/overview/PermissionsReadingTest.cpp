#include "overview/PermissionsReading.h"
#include "overview/services/OverviewState.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace vantry {
namespace permissionsReadingTest {
namespace {

using Service = PermissionGrantService;

PermissionGrant grant(std::string name, std::string path, Service service) {
    return {std::move(name), std::move(path), service};
}

TEST(PermissionsReadingTest, TheMostPowerfulGrantLeadsAndAppsCountOnce) {
    EXPECT_EQ(PermissionsReading::topService({}), std::nullopt);
    EXPECT_EQ(PermissionsReading::topService({grant("Cam", "/a", Service::camera),
                                              grant("Rec", "/b", Service::screenRecording)}),
              Service::screenRecording);

    const auto holding = PermissionsReading::grantsHolding(
        Service::fullDisk, {grant("First", "/Apps/X.app", Service::fullDisk), grant("Second", "/Apps/X.app", Service::fullDisk),
                            grant("Same", "", Service::fullDisk), grant("Same", "", Service::fullDisk),
                            grant("Other", "", Service::fullDisk), grant("Cam", "/c", Service::camera)});
    ASSERT_EQ(holding.size(), 3u);
    EXPECT_EQ(holding[0].appName, "First");
    EXPECT_EQ(holding[1].appName, "Same");
    EXPECT_EQ(holding[2].appName, "Other");

    EXPECT_EQ(PermissionsReading::headlineText(Service::fullDisk, 0), std::nullopt);
    EXPECT_EQ(PermissionsReading::headlineText(Service::fullDisk, 1), "1 app has full access");
    EXPECT_EQ(PermissionsReading::headlineText(Service::fullDisk, 3), "3 apps have full access");
    EXPECT_EQ(PermissionsReading::headlineText(Service::camera, 2), "2 apps can use your camera");
}

TEST(PermissionsReadingTest, TheTileShowsTheFirstIconsAndCountsTheRest) {
    struct Case {
        std::vector<std::string> paths;  // one full-disk app each; "" for none
        int limit;
        std::vector<std::string> icons;
        std::optional<std::string> trailing;
    };
    const std::vector<Case> cases{
        {{"/1", "/2", "/3", "/4", "/5", "/6"}, 4, {"/1", "/2", "/3", "/4"}, "+2"},
        {{"", "/2", ""}, 4, {"/2"}, "+2"},
        {{"", "", ""}, 4, {}, std::nullopt},
        {{"/1"}, 4, {"/1"}, std::nullopt},
        {{"/1", "/2"}, -1, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        std::vector<PermissionGrant> grants;
        for (std::size_t index = 0; index < c.paths.size(); ++index)
            grants.push_back(grant("App" + std::to_string(index), c.paths[index], Service::fullDisk));
        auto reading = PermissionsReading::make(grants, true, c.limit);
        ASSERT_TRUE(reading);
        EXPECT_EQ(reading->appCount, static_cast<int>(c.paths.size()));
        EXPECT_EQ(reading->iconPaths, c.icons);
        EXPECT_EQ(reading->laneTrailing, c.trailing);
        EXPECT_EQ(reading->foot, "Review who has access");
    }
    const std::vector<PermissionGrant> one{grant("X", "/x", Service::fullDisk)};
    EXPECT_EQ(PermissionsReading::make(one, false, 4), std::nullopt);
    EXPECT_EQ(PermissionsReading::make({}, true, 4), std::nullopt);
    EXPECT_EQ(PermissionsReading::make(one, true, 4)->headline, "1 app has full access");
}

TEST(PermissionsReadingTest, TheOverviewStateStartsEmptyAndNotifiesOnAChange) {
    test::ensureApp();
    OverviewState state;
    EXPECT_TRUE(state.permissionGrants().empty());
    QSignalSpy changed(&state, &OverviewState::permissionGrantsChanged);
    state.setPermissionGrants({grant("X", "/x", Service::camera)});
    state.setPermissionGrants({grant("X", "/x", Service::camera)});
    EXPECT_EQ(changed.size(), 1);
}

}  // namespace
}  // namespace permissionsReadingTest
}  // namespace vantry
