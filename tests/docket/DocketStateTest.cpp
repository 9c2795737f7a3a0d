#include "DocketFixtures.h"

#include "docket/DocketDwell.h"
#include "docket/services/DocketState.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace vantry {
namespace docketStateTest {
namespace {

using test::at;
using test::bareTask;
using K = DocketTaskKind;

std::shared_ptr<PreferenceDomain> freshDefaults() {
    auto defaults = PreferenceDomain::named("com.dunmarrow.vantry.tests.docket");
    defaults->removeAll();
    return defaults;
}

std::set<std::string> storedStrings(PreferenceDomain& defaults) {
    std::set<std::string> keys;
    auto value = defaults.object(DocketState::kMutedKey);
    if (!value || !value->asArray()) return {"<not an array>"};
    for (const auto& element : *value->asArray()) keys.insert(element.asString() ? *element.asString() : "<not a string>");
    return keys;
}

// One urgent id observed at the given seconds, present or not; what has
// settled after each observation.
struct Step {
    double second;
    bool present;
    bool settled;
};

void walk(DocketDwell& dwell, const std::vector<Step>& steps, const char* scenario) {
    for (const Step& step : steps) {
        const auto settled = dwell.update(step.present ? std::set<std::string>{"slow:x"} : std::set<std::string>{},
                                          at(step.second));
        EXPECT_EQ(settled.contains("slow:x"), step.settled) << scenario << " at " << step.second << " s";
    }
}

TEST(DocketDwellTest, AnUrgentConditionShowsAfterSixSecondsWithHysteresis) {
    struct Scenario {
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<Scenario> scenarios{
        {"held six seconds", {{0, true, false}, {5.9, true, false}, {6, true, true}}},
        // Gone from 5 to 8: not forgotten (gap under 6 s), counted from 0.
        {"flicker before settling", {{0, true, false}, {5, false, false}, {8, true, true}}},
        // Gone for 6 s before it settled: forgotten, starts again.
        {"gone before settling", {{0, true, false}, {3, true, false}, {9, false, false}, {10, true, false},
                                  {15.9, true, false}, {16, true, true}}},
        // Settled and away 10 s: shows at once when it comes back.
        {"settled short absence", {{0, true, false}, {6, true, true}, {10, false, true}, {16, true, true}}},
        // Settled and away 25 s with observations meanwhile: forgotten 20 s
        // after it was last seen, then dwells again.
        {"settled long absence", {{0, true, false}, {6, true, true}, {19, false, true}, {26, false, false},
                                  {31, true, false}, {36.9, true, false}, {37, true, true}}},
        // Nobody observes while it is away: still remembered on return.
        {"unobserved absence", {{0, true, false}, {6, true, true}, {40, true, true}}},
    };
    for (const auto& scenario : scenarios) {
        DocketDwell dwell;
        walk(dwell, scenario.steps, scenario.name);
    }
}

TEST(DocketDwellTest, TheNextSettlingIsTheEarliestUnsettledIdsSixthSecond) {
    DocketDwell dwell;
    dwell.update({"a"}, at(0));
    dwell.update({"a", "b"}, at(2));
    EXPECT_EQ(dwell.nextSettling({"a", "b"}), at(6));
    dwell.update({"a", "b"}, at(6));
    EXPECT_EQ(dwell.nextSettling({"a", "b"}), at(8));
    dwell.update({"a", "b"}, at(8));
    EXPECT_FALSE(dwell.nextSettling({"a", "b"}));
}

struct DocketStateTest : ::testing::Test {
    void SetUp() override { test::ensureApp(); }
    std::shared_ptr<PreferenceDomain> defaults = freshDefaults();
};

TEST_F(DocketStateTest, ObserveSettlesRemembersAndExpiresTheReceiptNotifyingOnlyOnChange) {
    DocketState state(nullptr, defaults);
    QSignalSpy settled(&state, &DocketState::settledChanged);
    QSignalSpy frozen(&state, &DocketState::frozenChanged);
    QSignalSpy receipt(&state, &DocketState::receiptChanged);
    const std::vector<DocketTask> standing{bareTask(K::loginItems, "loginItems"), bareTask(K::backup, "backup")};

    state.observe({"microphoneMuted"}, standing, at(0));
    EXPECT_TRUE(state.settled().empty());
    EXPECT_EQ(state.frozen(), (std::vector<std::string>{"backup", "loginItems"}));
    EXPECT_EQ(settled.count(), 0);
    EXPECT_EQ(frozen.count(), 1);

    state.observe({"microphoneMuted"}, standing, at(6));
    EXPECT_EQ(state.settled(), std::set<std::string>{"microphoneMuted"});
    EXPECT_EQ(settled.count(), 1);
    EXPECT_EQ(frozen.count(), 1);

    // Nothing urgent and the same list: nothing changes, nobody hears.
    DocketState quiet(nullptr, defaults);
    quiet.observe({}, standing, at(0));
    QSignalSpy any(&quiet, &DocketState::settledChanged);
    QSignalSpy anyFrozen(&quiet, &DocketState::frozenChanged);
    QSignalSpy anyReceipt(&quiet, &DocketState::receiptChanged);
    quiet.observe({}, standing, at(1));
    EXPECT_EQ(any.count() + anyFrozen.count() + anyReceipt.count(), 0);

    // The receipt: kept at 2.7 s, cleared at 2.8 s; actedAt stays.
    state.recordReceipt("microphoneMuted", at(10));
    EXPECT_EQ(state.receiptFor(), "microphoneMuted");
    EXPECT_TRUE(state.settled().empty());  // forgotten: hidden at once
    const int receipts = receipt.count();
    state.observe({"microphoneMuted"}, standing, at(12.7));
    EXPECT_EQ(state.receiptFor(), "microphoneMuted");
    state.observe({"microphoneMuted"}, standing, at(12.8));
    EXPECT_FALSE(state.receiptFor());
    EXPECT_EQ(state.actedAt(), at(10));
    EXPECT_EQ(receipt.count(), receipts + 1);
    // Still muted: a new dwell from the first observation after the receipt.
    state.observe({"microphoneMuted"}, standing, at(18.6));
    EXPECT_TRUE(state.settled().empty());
    state.observe({"microphoneMuted"}, standing, at(18.7));
    EXPECT_EQ(state.settled(), std::set<std::string>{"microphoneMuted"});
}

TEST_F(DocketStateTest, MutesPersistAndEveryMutatingOperationNotifies) {
    {
        DocketState state(nullptr, defaults);
        QSignalSpy muted(&state, &DocketState::mutedChanged);
        QSignalSpy skipped(&state, &DocketState::skippedChanged);
        QSignalSpy settled(&state, &DocketState::settledChanged);
        // An app name is data: braces and percent signs are kept as they are.
        state.mute("runningSlow:Editor {beta} 100%");
        state.mute("backup");
        state.mute("backup");
        EXPECT_EQ(muted.count(), 3);
        EXPECT_EQ(storedStrings(*defaults), (std::set<std::string>{"backup", "runningSlow:Editor {beta} 100%"}));
        EXPECT_EQ(defaults->object(DocketState::kMutedKey)->asArray()->size(), 2u);
        state.skip("updates");
        state.skip("updates");
        state.unskipAll();
        EXPECT_EQ(skipped.count(), 3);
        EXPECT_TRUE(state.skipped().empty());
        state.forget("nothing");
        EXPECT_EQ(settled.count(), 1);
    }
    defaults->reloadForTesting();
    DocketState again(nullptr, defaults);
    EXPECT_EQ(again.muted(), (std::set<std::string>{"backup", "runningSlow:Editor {beta} 100%"}));
    again.unmuteAll();
    EXPECT_TRUE(again.muted().empty());
    ASSERT_TRUE(defaults->object(DocketState::kMutedKey));
    EXPECT_TRUE(defaults->object(DocketState::kMutedKey)->asArray()->empty());
}

TEST_F(DocketStateTest, AMutesValueThatIsNotAnArrayOfStringsReadsAsNoneAndStaysUntilTheNextMute) {
    const std::vector<PropertyValue> badValues{
        PropertyValue("backup"),
        PropertyValue(PropertyValue::Array{PropertyValue("backup"), PropertyValue(3)}),
        PropertyValue(PropertyValue::Dictionary{{"backup", PropertyValue(true)}}),
    };
    for (const auto& bad : badValues) {
        defaults->set(DocketState::kMutedKey, bad);
        DocketState state(nullptr, defaults);
        EXPECT_TRUE(state.muted().empty());
        EXPECT_EQ(defaults->object(DocketState::kMutedKey), bad);  // not rewritten by reading
        state.mute("updates");
        EXPECT_EQ(storedStrings(*defaults), std::set<std::string>{"updates"});
    }
}

TEST_F(DocketStateTest, SettersNotifyOnlyOnAChange) {
    DocketState state(nullptr, defaults);
    QSignalSpy review(&state, &DocketState::reviewChanged);
    QSignalSpy frozen(&state, &DocketState::frozenChanged);
    state.setOpensReview(DocketReview::plunge);
    state.setOpensReview(DocketReview::plunge);
    state.setOpensReview(std::nullopt);
    EXPECT_EQ(review.count(), 2);
    state.setFrozen({});
    state.setFrozen({"backup"});
    state.setFrozen({"backup"});
    EXPECT_EQ(frozen.count(), 1);
}

TEST(DocketWordsTest, BringBackLabelsAndAnytimeOffers) {
    test::DefaultLocale locale;
    EXPECT_FALSE(bringBackLabel(0, 0));
    EXPECT_FALSE(bringBackLabel(-1, 0));
    EXPECT_EQ(bringBackLabel(0, 1), "Bring back the one you set aside");
    EXPECT_EQ(bringBackLabel(1, 0), "Bring back the one you set aside");
    EXPECT_EQ(bringBackLabel(2, 1), "Bring back the 3 you set aside");
    EXPECT_EQ(anytimeTitle(DocketAnytime::checkup), "Run a checkup");
    EXPECT_EQ(anytimeDetail(DocketAnytime::ask), "Anything, in your own words");
    EXPECT_FALSE(enumFromRaw<DocketReview>("Plunge"));
}

}  // namespace
}  // namespace docketStateTest
}  // namespace vantry
