#include "shell/PopoverRoutes.h"

#include <gtest/gtest.h>

namespace vantry {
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

TEST(PopoverRoutes, ACardOpensThePageOfItsReading) {
    EXPECT_EQ(PopoverRoutes::section(domain(BentoWidget::battery)), DesktopSection::devices);
    EXPECT_EQ(PopoverRoutes::section(domain(BentoWidget::space)), DesktopSection::disk);
    EXPECT_EQ(PopoverRoutes::section(domain(BentoWidget::speed)), DesktopSection::appsRunning);
    EXPECT_EQ(PopoverRoutes::section(domain(BentoWidget::iCloud)), std::nullopt);
    EXPECT_EQ(PopoverRoutes::section(MetricDomain::restart), std::nullopt);
    EXPECT_EQ(PopoverRoutes::section(std::nullopt), std::nullopt);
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
}  // namespace vantry
