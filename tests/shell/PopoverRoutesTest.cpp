#include "app/PopoverRoutes.h"

#include <gtest/gtest.h>

namespace vantry {
namespace popoverRoutesTest {
namespace {

DocketTask task(DocketTaskKind kind) {
    DocketTask made;
    made.kind = kind;
    made.id = std::string(rawValue(kind));
    return made;
}

TEST(PopoverRoutes, TheFirstTwoTasksDecideWhichCardsTheBandCovers) {
    struct Case {
        const char* what;
        std::vector<DocketTaskKind> kinds;
        std::vector<BentoWidget> covered;
    };
    using K = DocketTaskKind;
    const std::vector<Case> cases{
        {"a muted microphone and login items cover nothing", {K::microphoneMuted, K::loginItems}, {}},
        {"space and speed", {K::almostOutOfSpace, K::runningSlow}, {BentoWidget::space, BentoWidget::speed}},
        {"a third task is not on the band", {K::loginItems, K::microphoneMuted, K::updates}, {}},
        {"a backup task covers the backup card", {K::backup, K::loginItems, K::updates}, {BentoWidget::backup}},
        {"updates", {K::updates}, {BentoWidget::updates}},
        {"leftovers are about space", {K::leftovers}, {BentoWidget::space}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases) {
        std::vector<DocketTask> tasks;
        for (auto kind : c.kinds) tasks.push_back(task(kind));
        EXPECT_EQ(PopoverRoutes::coveredWidgets(tasks), c.covered) << c.what;
    }
}

TEST(PopoverRoutes, ACardOpensThePageOfItsReadingWhenTheWindowOffersIt) {
    const std::set<FeatureFlag> none;
    const std::set<FeatureFlag> network{FeatureFlag::network};
    struct Case {
        std::optional<MetricDomain> domain;
        std::set<FeatureFlag> enabled;
        std::optional<DesktopSection> page;
    };
    const std::vector<Case> cases{
        {domain(BentoWidget::battery), none, DesktopSection::devices},
        {domain(BentoWidget::space), none, DesktopSection::disk},
        {domain(BentoWidget::speed), none, DesktopSection::appsRunning},
        {domain(BentoWidget::iCloud), network, std::nullopt},
        {MetricDomain::restart, network, std::nullopt},
        {std::nullopt, network, std::nullopt},
        {MetricDomain::wifi, network, DesktopSection::network},
        {MetricDomain::network, network, DesktopSection::network},
        {MetricDomain::wifi, none, std::nullopt},
        {MetricDomain::network, none, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PopoverRoutes::section(c.domain, c.enabled), c.page)
            << (c.domain ? rawValue(*c.domain) : "none") << " " << c.enabled.size();
}

TEST(PopoverRoutes, ThePopoverFitsItsContentWithinBounds) {
    EXPECT_EQ(PopoverRoutes::fittedHeight(150), 200);
    EXPECT_EQ(PopoverRoutes::fittedHeight(900), 620);
    EXPECT_EQ(PopoverRoutes::fittedHeight(400.5), 401);
    EXPECT_EQ(PopoverRoutes::fittedHeight(400.4), 400);
    EXPECT_FALSE(PopoverRoutes::shouldResize(400, PopoverRoutes::fittedHeight(400.4)));
    EXPECT_TRUE(PopoverRoutes::shouldResize(400, PopoverRoutes::fittedHeight(401.2)));
}

}  // namespace
}  // namespace popoverRoutesTest
}  // namespace vantry
