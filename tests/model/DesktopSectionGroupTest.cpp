#include "model/DesktopSectionGroup.h"

#include <gtest/gtest.h>

namespace vantry {
namespace desktopSectionGroupTest {
namespace {

using enum DesktopSection;

TEST(DesktopSectionGroupTest, TheSidebarListsEveryPageButAskOnceInGroupOrder) {
    std::set<FeatureFlag> all{FeatureFlag::aiTab, FeatureFlag::network, FeatureFlag::developer};
    auto pages = DesktopSectionGroup::flatSections(all);
    EXPECT_EQ(pages, (std::vector<DesktopSection>{dashboard, clean, disk, apps, updates, startup, leftovers,
                                                  browserProfiles, browserExtensions, checkup, appsRunning, network,
                                                  devices, system, toolbox, fleet, developer}));
    EXPECT_EQ(std::ranges::count(pages, ask), 0);
    EXPECT_EQ(sidebarSections(all), pages);
}

TEST(DesktopSectionGroupTest, FlagsHideTheirPagesAndEmptyGroupsGo) {
    struct Case {
        std::set<FeatureFlag> enabled;
        std::vector<DesktopSection> hidden;
    };
    const Case cases[]{
        {{}, {fleet, network, developer}},
        {{FeatureFlag::aiTab}, {network, developer}},
        {{FeatureFlag::network}, {fleet, developer}},
        {{FeatureFlag::developer, FeatureFlag::unsourcedWidgets}, {fleet, network}},
    };
    for (const auto& c : cases) {
        auto pages = DesktopSectionGroup::flatSections(c.enabled);
        for (auto section : c.hidden) EXPECT_EQ(std::ranges::count(pages, section), 0) << title(section);
        for (auto section : {fleet, network, developer}) {
            EXPECT_EQ(isAllowed(section, c.enabled), std::ranges::count(c.hidden, section) == 0);
        }
    }
    auto groups = DesktopSectionGroup::visible({});
    ASSERT_EQ(groups.size(), 6u);
    EXPECT_FALSE(groups.front().title);
    EXPECT_EQ(groups.back().sections, std::vector<DesktopSection>{toolbox});
}

}  // namespace
}  // namespace desktopSectionGroupTest
}  // namespace vantry
