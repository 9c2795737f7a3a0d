#include "quicktools/services/QuickToolReadings.h"

#include "model/services/QuickToolsState.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace quickToolReadingsTest {
namespace {

Date at(int hour, int minute) {
    using namespace std::chrono;
    return sys_days{year{2026} / June / 10} + hours(hour) + minutes(minute);
}

std::unique_ptr<icu::Calendar> utc() {
    UErrorCode status = U_ZERO_ERROR;
    return std::make_unique<icu::GregorianCalendar>(*icu::TimeZone::getGMT(), status);
}

TEST(QuickToolReadings, SwitchesReadTheirOwnFieldAndOneOffToolsAreNeverOn) {
    QuickToolsState state;
    state.setMicMuted(true);
    state.setHiddenFilesShown(true);
    for (QuickToolID tool : allCases<QuickToolID>()) {
        const bool expected = tool == QuickToolID::mic || tool == QuickToolID::files;
        EXPECT_EQ(quickToolIsOn(tool, state), expected) << rawValue(tool);
    }
}

TEST(QuickToolReadings, TheAwakeDetailNeedsKeepAwakeOnWithAnEndStillAhead) {
    // The short time style of a 24-hour locale, put back afterwards.
    const icu::Locale before = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en_GB"), status);
    const auto calendar = utc();
    const Date now = at(10, 0);
    const struct {
        const char* name;
        bool enabled;
        std::optional<Date> until;
        std::optional<std::string> detail;
    } cases[] = {
        {"on until later", true, at(17, 30), "Until 17:30"},
        {"on, no end", true, std::nullopt, std::nullopt},
        {"on, end now", true, now, std::nullopt},
        {"on, end passed", true, at(9, 0), std::nullopt},
        {"off with an end left over", false, at(17, 30), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QuickToolsState state;
        state.setAwakeEnabled(c.enabled);
        state.setAwakeUntil(c.until);
        EXPECT_EQ(quickToolAwakeDetail(QuickToolID::awake, state, now, calendar.get()), c.detail);
        EXPECT_FALSE(quickToolAwakeDetail(QuickToolID::mic, state, now, calendar.get()));
    }
    icu::Locale::setDefault(before, status);
}

TEST(QuickToolReadings, ReadingsComeInTheFixedOrderAndOnlyTheOnesOnAreActive) {
    QuickToolsState state;
    const auto none = quickToolReadings(state, at(10, 0));
    ASSERT_EQ(none.size(), 4u);
    EXPECT_TRUE(activeQuickToolReadings(state, at(10, 0)).empty());
    EXPECT_EQ(QuickToolWords::switchedOnSummary(none), "Nothing is switched on.");

    state.setHiddenFilesShown(true);
    state.setPresentationActive(true);
    state.setMicMuted(true);
    state.setAwakeEnabled(true);
    const auto active = activeQuickToolReadings(state, at(10, 0));
    std::vector<QuickToolID> order;
    for (const auto& reading : active) order.push_back(reading.tool);
    EXPECT_EQ(order, (std::vector<QuickToolID>{QuickToolID::awake, QuickToolID::mic, QuickToolID::present,
                                               QuickToolID::files}));
    EXPECT_EQ(QuickToolWords::switchedOnSummary(active).rfind("4 on \u2014 Awake", 0), 0u);
}

}  // namespace
}  // namespace quickToolReadingsTest
}  // namespace vantry
