#include "overview/BentoReadings.h"
#include "overview/OverviewTestCalendar.h"
#include "system/AwakeDay.h"

#include "support/GenProperty.h"

#include <gtest/gtest.h>
#include <rapidcheck.h>

#include <chrono>
#include <cmath>

namespace vantry {
namespace awakeCardHeldTimeTest {
namespace {

using namespace std::chrono;

// What the card says for a time held, as a person reads a clock: whole
// minutes under an hour, whole hours from there.
std::string spoken(seconds held) {
    if (held < hours(1)) return std::to_string((held.count() + 30) / 60) + " min";
    return std::to_string((held.count() + 1800) / 3600) + "h";
}

// A holder's stretches today, the machine awake throughout: the awake card
// gives it the time it held, the stretch of the hour under way counted for
// what it is, whatever minute of the day it is now. Stretches are whole
// minutes and seven seconds, so the expected text is never on a rounding
// edge.
VANTRY_PROPERTY(AwakeCardHeldTime, IsTheTimeTheHolderHeld, ()) {
    const auto calendar = test::calendarIn("Europe/Paris");
    const Date dayStart = test::local(*calendar, 2026, 3, 11, 0);
    const auto nowMinute = *rc::gen::inRange(2, 24 * 60);
    const Date now = dayStart + minutes(nowMinute);
    const auto count = *rc::gen::inRange(1, 4);
    PowerLogReading reading;
    reading.oldest = dayStart - hours(30);
    seconds held{0};
    // Gaps and lengths in minutes laid end to end from a start, all before now.
    auto at = minutes(*rc::gen::inRange(0, nowMinute - 1));
    for (int index = 0; index < count && at < minutes(nowMinute - 1); ++index) {
        const auto length = minutes(*rc::gen::inRange(0, std::min<int>(50, nowMinute - 1 - static_cast<int>(at.count()))));
        const Date from = dayStart + at, to = from + length + seconds(7);
        reading.holds.push_back({"wren", from, to});
        held += duration_cast<seconds>(to - from);
        at += length + minutes(1 + *rc::gen::inRange(0, 90));
    }
    const auto day = AwakeDay::hours(reading, now, *calendar, {{"wren", "/opt/wren"}});
    RC_ASSERT(day.has_value());
    const auto card = BentoReadings::awakeCard(*day, {{"/opt/wren", "Wren"}}, false, nullptr);
    RC_ASSERT(card.has_value());
    RC_ASSERT(card->content.has_value());
    const RankingContent* ranking = card->content->as<RankingContent>();
    RC_ASSERT(ranking != nullptr);
    const auto& rows = ranking->rows;
    RC_ASSERT(rows.size() == 1u);
    if (rows[0].value != std::optional(spoken(held)))
        RC_FAIL("held " + std::to_string(held.count()) + " s by " + std::to_string(nowMinute) +
                " min into the day, the card says " + rows[0].value.value_or("nothing"));
}

}  // namespace
}  // namespace awakeCardHeldTimeTest
}  // namespace vantry
