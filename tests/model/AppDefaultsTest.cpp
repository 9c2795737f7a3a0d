#include "model/AppDefaults.h"
#include "model/FeatureFlag.h"
#include "platform/MemoryCondition.h"
#include "platform/PreferenceDomain.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace vantry {
namespace appDefaultsTest {
namespace {

class AppDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppDefaults::useTestSuite();
        PreferenceDomain::standard()->removeAll();
    }
    PreferenceDomain& store() { return AppDefaults::store(); }
};

TEST_F(AppDefaultsTest, TheTestSuiteIsChosenAndStartsEmptyEachTime) {
    EXPECT_EQ(store().domain(), "com.dunmarrow.vantry.tests");
    store().set("vantry.autopilot", PropertyValue(false));
    AppDefaults::useTestSuite();  // a new run
    EXPECT_FALSE(store().hasObject("vantry.autopilot"));
    // Nothing reached the app's own domain.
    EXPECT_TRUE(PreferenceDomain::standard()->dictionaryRepresentation().empty());
}

TEST_F(AppDefaultsTest, BoolHonoursTheDefaultOnlyWhenNothingIsStored) {
    EXPECT_TRUE(AppDefaults::boolValue("vantry.autopilot", true));
    store().set("vantry.autopilot", PropertyValue(false));
    EXPECT_FALSE(AppDefaults::boolValue("vantry.autopilot", true));
    store().set("vantry.sched.nightly", PropertyValue(1));
    EXPECT_TRUE(AppDefaults::boolValue("vantry.sched.nightly", false));
}

TEST_F(AppDefaultsTest, TypedAccessorsFallBackAsStated) {
    EXPECT_EQ(AppDefaults::keepFreeGB(), 8);
    // Clamped to what the stepper allows (text that is no number reads as 0).
    struct Case {
        PropertyValue stored;
        std::int64_t read;
    };
    for (const auto& c : {Case{PropertyValue(0), 4}, Case{PropertyValue(6), 6}, Case{PropertyValue(1000), 32},
                          Case{PropertyValue(-3), 4}, Case{PropertyValue("plenty"), 4}}) {
        store().set("vantry.keepfree", c.stored);
        EXPECT_EQ(AppDefaults::keepFreeGB(), c.read);
    }

    EXPECT_EQ(AppDefaults::bestHealthDate(), distantPast());
    store().set("vantry.bestHealth.date", PropertyValue("yesterday"));
    EXPECT_EQ(AppDefaults::bestHealthDate(), distantPast());
    auto now = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    store().set("vantry.reclog.lastCued", PropertyValue(PropertyValue::Date(now)));
    EXPECT_EQ(AppDefaults::reclogLastCued(), now);
    EXPECT_EQ(AppDefaults::reclogBaselineDate(), distantPast());
}

TEST_F(AppDefaultsTest, WidgetMapsKeepTheirTextEntries) {
    store().set("vantry.overview.widgetSize",
                PropertyValue(PropertyValue::Dictionary{{"cpu", PropertyValue("large")}, {"disk", PropertyValue("small")}}));
    EXPECT_EQ(AppDefaults::widgetSizes(), (std::map<std::string, std::string>{{"cpu", "large"}, {"disk", "small"}}));
    store().set("vantry.overview.widgetSize",
                PropertyValue(PropertyValue::Dictionary{{"cpu", PropertyValue("large")}, {"disk", PropertyValue(2)}}));
    // A value of another kind loses its own entry only.
    EXPECT_EQ(AppDefaults::widgetSizes(), (std::map<std::string, std::string>{{"cpu", "large"}}));
    store().set("vantry.overview.widgetGround", PropertyValue("not a dictionary"));
    EXPECT_TRUE(AppDefaults::widgetGrounds().empty());
}

TEST_F(AppDefaultsTest, HiddenWidgetsAreWrittenAsAnArrayOrRemoved) {
    AppDefaults::setHiddenWidgets(std::set<std::string>{"battery", "fans"});
    auto stored = store().object("vantry.overview.widgetsHidden");
    ASSERT_TRUE(stored && stored->isArray());
    EXPECT_EQ(stored->asArray()->size(), 2u);
    AppDefaults::setHiddenWidgets(std::nullopt);
    EXPECT_FALSE(store().hasObject("vantry.overview.widgetsHidden"));
}

TEST_F(AppDefaultsTest, CardStyleMigratesOnce) {
    store().set("vantry.cardStyle", PropertyValue("liquid"));
    AppDefaults::migrateCardStyle();
    EXPECT_EQ(*store().object("vantry.cardStyle")->asString(), "flat");
    store().set("vantry.cardStyle", PropertyValue("liquid"));
    AppDefaults::migrateCardStyle();
    EXPECT_EQ(*store().object("vantry.cardStyle")->asString(), "liquid");
}

TEST_F(AppDefaultsTest, FeatureFlagsComeFromTheAppsOwnDomainEvenUnderTests) {
    EXPECT_TRUE(enabledFeatureFlags().empty());
    store().set("Feature.developer", PropertyValue(true));  // the test suite does not count
    PreferenceDomain::standard()->set("Feature.network", PropertyValue(true));
    PreferenceDomain::standard()->set("Feature.aiTab", PropertyValue(false));
    EXPECT_EQ(enabledFeatureFlags(), std::set<FeatureFlag>{FeatureFlag::network});
    EXPECT_EQ(featureFlagKey(FeatureFlag::unsourcedWidgets), "Feature.unsourcedWidgets");
}

TEST(MemoryConditionTest, LevelsAndEventMasks) {
    EXPECT_FALSE(isElevated(MemoryPressureLevel::unknown));
    EXPECT_FALSE(isElevated(MemoryPressureLevel::normal));
    EXPECT_TRUE(isElevated(MemoryPressureLevel::warn));
    EXPECT_EQ(memoryPressureLevel(memoryPressureWarnEvent | memoryPressureCriticalEvent), MemoryPressureLevel::critical);
    EXPECT_EQ(memoryPressureLevel(0), MemoryPressureLevel::normal);
    EXPECT_EQ(enumFromRaw<Health>("backingUp"), Health::backingUp);
    EXPECT_EQ(enumFromRaw<Health>("BackingUp"), std::nullopt);
    EXPECT_EQ(rawValue(MemoryPressureLevel::critical), "critical");
    nlohmann::json encoded = MemoryPressureLevel::warn;
    EXPECT_EQ(encoded, "warn");
    EXPECT_THROW((void)nlohmann::json("nope").get<MemoryPressureLevel>(), nlohmann::json::exception);
}

}  // namespace
}  // namespace appDefaultsTest
}  // namespace vantry
