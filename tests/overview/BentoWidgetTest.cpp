#include "model/BentoArrangement.h"
#include "model/BentoWidget.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace vantry {
namespace bentoWidgetTest {
namespace {

std::string names(const std::vector<WidgetSize>& sizes) {
    std::string text;
    for (WidgetSize size : sizes) text += std::string(text.empty() ? "" : " ") + std::string(rawValue(size));
    return text;
}

TEST(BentoWidgetTest, RawValuesAreTheCaseNamesExactly) {
    EXPECT_EQ(enumFromRaw<BentoWidget>("iCloud"), BentoWidget::iCloud);
    EXPECT_EQ(enumFromRaw<BentoWidget>("icloud"), std::nullopt);
    EXPECT_EQ(rawValue(BentoWidget::thisMac), "thisMac");
    EXPECT_EQ(rawValue(WidgetArchetype::statBlock), "statBlock");
    EXPECT_EQ(allCases<BentoWidget>().size(), 18u);
    EXPECT_EQ(rawValue(BentoWidget::backup), "backup");
    EXPECT_EQ(domain(BentoWidget::backup), MetricDomain::backup);
    EXPECT_EQ(allCases<MetricDomain>().size(), 15u);
}

TEST(BentoWidgetTest, AllowedSizesFollowTheArchetypeAndTheTwoSets) {
    struct Case {
        BentoWidget widget;
        const char* sizes;
        WidgetSize defaultSize;
    } cases[] = {
        {BentoWidget::battery, "small wide", WidgetSize::small},
        {BentoWidget::apps, "small tall wide", WidgetSize::small},
        {BentoWidget::space, "small wide large", WidgetSize::wide},
        {BentoWidget::awake, "small tall wide large", WidgetSize::small},
        {BentoWidget::speed, "small wide", WidgetSize::wide},
        {BentoWidget::browsers, "small wide", WidgetSize::wide},
        {BentoWidget::restart, "small wide", WidgetSize::wide},
        {BentoWidget::permissions, "small tall wide", WidgetSize::small},
        {BentoWidget::thisMac, "wide banner", WidgetSize::wide},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(names(sizes(c.widget)), c.sizes) << rawValue(c.widget);
        EXPECT_EQ(defaultSize(c.widget), c.defaultSize) << rawValue(c.widget);
    }
    for (BentoWidget widget : allCases<BentoWidget>()) EXPECT_TRUE(supportsSize(widget, defaultSize(widget)));
    EXPECT_FALSE(supportsSize(BentoWidget::thisMac, WidgetSize::small));
    EXPECT_FALSE(supportsSize(BentoWidget::wifi, WidgetSize::tall));
}

TEST(BentoWidgetTest, SteppingMovesAlongTheAllowedSizesAndStopsAtTheEnds) {
    using W = BentoWidget;
    using S = WidgetSize;
    struct Case {
        W widget;
        S from;
        int steps;
        S expected;
    } cases[] = {
        {W::apps, S::small, 1, S::tall},     {W::apps, S::small, 2, S::wide},     {W::apps, S::small, 9, S::wide},
        {W::apps, S::small, -1, S::small},   {W::awake, S::tall, 1, S::wide},     {W::awake, S::wide, 1, S::large},
        {W::space, S::large, 5, S::large},   {W::space, S::large, -5, S::small},  {W::space, S::wide, -1, S::small},
        // A size the widget does not allow starts from its default.
        {W::thisMac, S::small, 0, S::wide},  {W::thisMac, S::small, 1, S::banner}, {W::speed, S::tall, -1, S::small},
        {W::battery, S::large, 0, S::small}, {W::space, S::tall, 1, S::large},
        // Steps far past either end still stop there.
        {W::awake, S::small, std::numeric_limits<int>::max(), S::large},
        {W::awake, S::large, std::numeric_limits<int>::min(), S::small},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(steppedSize(c.widget, c.from, c.steps), c.expected)
            << rawValue(c.widget) << " from " << rawValue(c.from) << " by " << c.steps;
    }
}

TEST(BentoWidgetTest, MovingPutsTheWidgetBeforeOrAfterTheFirstTarget) {
    using W = BentoWidget;
    std::vector<W> order{W::battery, W::apps, W::space, W::apps, W::speed};
    EXPECT_EQ(movedOrder(order, W::apps, false, W::speed), (std::vector<W>{W::battery, W::space, W::apps, W::speed}));
    EXPECT_EQ(movedOrder(order, W::speed, true, W::battery),
              (std::vector<W>{W::battery, W::speed, W::apps, W::space, W::apps}));
    EXPECT_EQ(movedOrder(order, W::apps, true, W::apps), order);
    EXPECT_EQ(movedOrder(order, W::bin, true, W::apps), order);
    EXPECT_EQ(movedOrder(order, W::apps, true, W::bin), order);
}

TEST(BentoWidgetTest, TheCardArrangementCarriesOver) {
    using W = BentoWidget;
    auto plain = fromCardArrangement(defaultCardOrder(), std::nullopt);
    EXPECT_EQ(plain.order, (std::vector<W>{W::space, W::awake, W::speed, W::battery, W::restart, W::updates, W::wifi,
                                           W::devices, W::backup, W::permissions, W::network, W::temperature, W::bin,
                                           W::downloads, W::apps, W::browsers, W::iCloud, W::thisMac}));
    EXPECT_TRUE(plain.hidden.empty());
    EXPECT_TRUE(plain.arrivals.empty());

    auto hidden = fromCardArrangement({MetricDomain::speed}, std::set{MetricDomain::backup, MetricDomain::storage});
    EXPECT_EQ(hidden.order.front(), W::speed);
    EXPECT_EQ(hidden.order.size(), 18u);
    EXPECT_EQ(hidden.hidden, (std::set<W>{W::space, W::apps, W::browsers, W::iCloud, W::thisMac, W::backup}));
    EXPECT_EQ(hidden.arrivals, (std::set<W>{W::apps, W::browsers, W::iCloud, W::thisMac}));
}

TEST(BentoWidgetTest, CardDefaultsShowSpaceSleepAndSpeed) {
    auto order = defaultCardOrder();
    ASSERT_EQ(order.size(), 15u);
    EXPECT_EQ(order[0], MetricDomain::storage);
    EXPECT_EQ(order[1], MetricDomain::sleep);
    EXPECT_EQ(order[2], MetricDomain::speed);
    EXPECT_EQ(order[3], MetricDomain::battery);
    EXPECT_EQ(order.back(), MetricDomain::downloads);
    auto hidden = defaultHiddenCards();
    EXPECT_EQ(hidden.size(), 12u);
    EXPECT_FALSE(hidden.contains(MetricDomain::sleep));
}

}  // namespace
}  // namespace bentoWidgetTest
}  // namespace vantry
