/*
 * Checks how plain readings become the overview's storage, sleep, speed, battery and devices rows:
 * the sentence, the concern and the instrument of each. Some tests call one row's function
 * directly; others pass a whole set of inputs to rowSlots, which gives ready or pending slots, and
 * then to arranged, which applies the user's order and hidden set. Storage, speed and battery also
 * compare today's concern with past days to find a standing. The fixture fixes locale, time zone
 * and date, so wording and day windows don't depend on the machine.
 */
#include "overview/OverviewRowReadings.h"
#include "overview/OverviewTestCalendar.h"

#include <gtest/gtest.h>

namespace vantry {
namespace overviewRowReadingsTest {
namespace {

using namespace std::chrono;
using test::local;
using Kind = Usual::Standing::Kind;

struct RowReadingsTest : ::testing::Test {
    test::LocaleScope locale{"en_US"};
    std::unique_ptr<icu::Calendar> calendar = test::calendarIn("Europe/Berlin");
    // Built from calendar, which must stay declared above it: members are initialised in the order
    // they are declared.
    Date now = local(*calendar, 2026, 12, 18, 15, 0);

    // `count` days before today with concerns spread evenly over [low, high].
    std::vector<BaselineDay> days(int count, double low, double high) const {
        std::vector<BaselineDay> out;
        // Counts down so that the oldest day comes first and the last one is yesterday; today
        // itself is never among them.
        for (int i = count; i >= 1; --i) {
            // Runs from 0 for the oldest day to 1 for yesterday. A single day would divide by
            // zero, so it takes low. days(10, 0.4, 0.6) goes up in steps of 0.2 / 9, about 0.022.
            const double t = count == 1 ? 0 : double(count - i) / (count - 1);
            out.push_back({now - hours(24 * i), low + (high - low) * t});
        }
        return out;
    }

    std::vector<MetricDomain> ids(const std::vector<OverviewRowReadings::Slot>& rows) const {
        std::vector<MetricDomain> out;
        for (const auto& slot : rows) out.push_back(slot.id());
        return out;
    }
};

TEST_F(RowReadingsTest, BeforeAnySampleEveryRowIsPendingInOrder) {
    // Default inputs stand for sources not read yet. Each such row keeps its place as pending,
    // unlike a source that was read and had nothing to say.
    const auto rows = OverviewRowReadings::rowSlots({}, now, *calendar);
    using enum MetricDomain;
    EXPECT_EQ(ids(rows), (std::vector{storage, sleep, speed, battery, devices}));
    for (const auto& slot : rows) EXPECT_TRUE(slot.isPending());
}

TEST_F(RowReadingsTest, SampledSourcesWithNothingToSayHaveNoSlot) {
    OverviewRowReadings::Inputs inputs;
    inputs.vitals.ramGB = 16;  // sampled, no battery
    inputs.vitals.diskTotalGB = 500;
    inputs.vitals.diskFreeGB = 200;
    inputs.memory.totalGB = 16;
    inputs.awakeReadAt = now;  // read, but the log covers nothing of today
    inputs.awake = std::vector<AwakeHour>{{0, 0, {}, false}};
    inputs.devicesScanned = true;
    inputs.bluetooth = {{"m", "Mouse", "", false, "mouse", 50}};  // not connected
    const auto rows = OverviewRowReadings::rowSlots(inputs, now, *calendar);
    // Sleep, battery and devices are left out rather than pending, because their sources have been
    // read: an unknown hour, no battery and an unconnected mouse give no row.
    EXPECT_EQ(ids(rows), (std::vector{MetricDomain::storage, MetricDomain::speed}));
    ASSERT_TRUE(rows[0].ready());
    EXPECT_EQ(rows[0].ready()->sentence, "200 GB free");
    EXPECT_EQ(rows[0].ready()->link, "What's using it");
}

TEST_F(RowReadingsTest, StorageSlotWithANaNFreeFigureStaysPending) {
    OverviewRowReadings::Inputs inputs;
    inputs.vitals.diskTotalGB = 500;
    // NaN compares false with every number, so a check such as free < 0 would let it through to
    // the sentence.
    inputs.vitals.diskFreeGB = std::nan("");
    const auto rows = OverviewRowReadings::rowSlots(inputs, now, *calendar);
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(rows[0].isPending());
}

TEST_F(RowReadingsTest, SpaceConcernThresholds) {
    struct Case {
        double free;
        Usual::Standing standing;
        std::optional<RowConcern> expected;
    };
    // Here free is a share of the disk. The fixed limits come before the standing: just under 0.1
    // is trouble even when the standing is better. From 0.1 up only a worse standing raises a
    // concern, and that is a watch, not trouble.
    const std::vector<Case> cases{
        {0.049, Usual::Standing::usual(), RowConcern::trouble("space has almost run out")},
        {0.05, Usual::Standing::usual(), RowConcern::trouble("space is running out")},
        {0.0999, Usual::Standing::better(), RowConcern::trouble("space is running out")},
        {0.1, Usual::Standing::usual(), std::nullopt},
        {0.1, Usual::Standing::worse(), RowConcern::watch("space is tighter than usual")},
        {0.5, Usual::Standing::learning(3), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OverviewRowReadings::spaceConcern(c.free, c.standing), c.expected) << c.free;
    }
}

TEST_F(RowReadingsTest, StandingAgainstTheUsualBand) {
    // Ten days between 0.4 and 0.6 used: quartiles 0.45 and 0.55.
    const auto usualDays = days(10, 0.4, 0.6);
    struct Case {
        double freeGB;
        Kind kind;
        std::string sentence;
    };
    const std::vector<Case> cases{
        {80, Kind::better, "80 GB free, more room than usual"},      // used 0.2
        {50, Kind::usual, "50 GB free"},                             // used 0.5
        {20, Kind::worse, "20 GB free, tighter than usual"},         // used 0.8
    };
    for (const auto& c : cases) {
        // With a total of 100 GB the used share is 1 - freeGB / 100, so 80 GB free is 0.2 used,
        // below the band and therefore better.
        const auto row = OverviewRowReadings::storageRow(c.freeGB, 100, usualDays, now, *calendar);
        // ASSERT rather than EXPECT, since the lines after it dereference the row and must not run
        // when it is empty.
        ASSERT_TRUE(row);
        const auto& reading = std::get<UsualReading>(row->instrument.kind);
        EXPECT_EQ(reading.standing.kind, c.kind) << c.freeGB;
        EXPECT_EQ(row->sentence, c.sentence);
        ASSERT_TRUE(reading.usual);
        // The middle of the ten evenly spread days: the fifth is about 0.489 and the sixth about
        // 0.511. A tolerance is needed because ninths have no exact binary value.
        EXPECT_NEAR(*reading.usual, 0.5, 1e-9);
    }
}

TEST_F(RowReadingsTest, FewerThanSevenRecentDaysIsStillLearning) {
    // Six recent days and an old one outside the 28-day window.
    auto learning = days(6, 0.1, 0.2);
    // Put in front to keep the oldest day first. It brings the list to seven entries, so a count
    // that ignored the window would end the learning.
    learning.insert(learning.begin(), BaselineDay{now - hours(24 * 40), 0.1});
    Snapshot memory;
    memory.totalGB = 16;
    memory.swapUsedGB = 2;
    memory.pressureLevel = MemoryPressureLevel::normal;
    const auto row = OverviewRowReadings::speedRow(memory, learning, now, *calendar);
    ASSERT_TRUE(row);
    const auto& reading = std::get<UsualReading>(row->instrument.kind);
    EXPECT_EQ(reading.standing, Usual::Standing::learning(6));
    // While learning, the sentence gets no "slower than usual" and the row no concern, though swap
    // is in use.
    EXPECT_EQ(row->sentence, "Using the disk to keep up");
    EXPECT_EQ(row->concern, std::nullopt);
    // A free size above the total: the instrument shows 0, the raw value is compared.
    const auto odd = OverviewRowReadings::storageRow(120, 100, {}, now, *calendar);
    ASSERT_TRUE(odd);
    // The used share is 1 - 120 / 100 = -0.2, which the instrument raises to 0.
    EXPECT_EQ(std::get<UsualReading>(odd->instrument.kind).concern, 0);
}

TEST_F(RowReadingsTest, SpeedRowByPressureAndStanding) {
    const auto calmDays = days(10, 0.1, 0.2);  // today's 0.35 or more is worse
    struct Case {
        MemoryPressureLevel pressure;
        double swap;
        std::string sentence;
        std::optional<RowConcern> concern;
    };
    using enum MemoryPressureLevel;
    // Critical and warn pressure settle sentence and concern by themselves. With swap in use,
    // unknown pressure reads the same as normal and the standing adds the watch; with no swap it
    // raises nothing.
    const std::vector<Case> cases{
        {critical, 0, "Slow right now. Memory is full", RowConcern::trouble("it is slow right now")},
        {warn, 1, "Starting to feel slow", RowConcern::trouble("it is starting to feel slow")},
        {normal, 1, "Using the disk to keep up, slower than usual", RowConcern::watch("it is working harder than usual")},
        {unknown, 1, "Using the disk to keep up, slower than usual", RowConcern::watch("it is working harder than usual")},
        {unknown, 0, "Nothing is slowing it down", std::nullopt},
    };
    for (const auto& c : cases) {
        Snapshot memory;
        memory.totalGB = 16;
        memory.swapUsedGB = c.swap;
        memory.pressureLevel = c.pressure;
        const auto row = OverviewRowReadings::speedRow(memory, calmDays, now, *calendar);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->sentence, c.sentence);
        EXPECT_EQ(row->concern, c.concern) << c.sentence;
    }
}

TEST_F(RowReadingsTest, BatteryRowConcerns) {
    struct Case {
        double percent;
        bool charging;
        std::optional<RowConcern> concern;
    };
    // The limit of 20 percent is inclusive, and 20.5 is not rounded down to it. A charging battery
    // raises no concern even at 10. The past days are empty, so no standing plays a part.
    const std::vector<Case> cases{
        {20, false, RowConcern::trouble("the battery is running low")},
        {20.5, false, std::nullopt},
        {10, true, std::nullopt},
    };
    for (const auto& c : cases) {
        BatteryInfo battery;
        battery.percent = c.percent;
        battery.charging = c.charging;
        battery.timeRemainingMin = 75;
        const auto row = OverviewRowReadings::batteryRow(battery, {}, now, *calendar);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->concern, c.concern) << c.percent;
    }
    BatteryInfo low;
    low.percent = 40;  // concern 0.6 against days of 0.1-0.2: worse
    low.timeRemainingMin = 75;
    const auto row = OverviewRowReadings::batteryRow(low, days(10, 0.1, 0.2), now, *calendar);
    ASSERT_TRUE(row);
    // 75 minutes are written as 1:15. At 40 percent the battery is above the low limit, so the
    // standing alone speaks and gives a watch, not trouble.
    EXPECT_EQ(row->sentence, "1:15 remaining, lower than usual");
    EXPECT_EQ(row->concern, RowConcern::watch("the battery is lower than usual"));
    EXPECT_FALSE(OverviewRowReadings::batteryRow(std::nullopt, {}, now, *calendar));
}

TEST_F(RowReadingsTest, ArrangedFollowsTheUsersOrderAndHiddenSet) {
    OverviewRowReadings::Inputs inputs;
    const auto rows = OverviewRowReadings::rowSlots(inputs, now, *calendar);
    using enum MetricDomain;
    // Devices hidden; battery missing from the order; backup hidden but not present.
    const auto arranged =
        OverviewRowReadings::arranged(rows, {speed, devices, storage, sleep, backup}, {devices, backup});
    // Battery has a slot, but the order doesn't name it, so it appears neither here nor among the
    // hidden. Backup is hidden by the user but has no slot, so it is not listed as hidden either.
    EXPECT_EQ(ids(arranged.shown), (std::vector{speed, storage, sleep}));
    EXPECT_EQ(arranged.hidden, (std::vector{devices}));
}

// The rows move into the user's order with their readings whole; a domain
// the order repeats shows the same row again.
TEST_F(RowReadingsTest, ArrangedRowsKeepTheirReadingsAndRepeats) {
    OverviewRowReadings::Inputs inputs;
    inputs.vitals.ramGB = 16;
    inputs.vitals.diskTotalGB = 500;
    inputs.vitals.diskFreeGB = 200;
    inputs.memory.totalGB = 16;
    const auto rows = OverviewRowReadings::rowSlots(inputs, now, *calendar);
    using enum MetricDomain;
    const auto arranged = OverviewRowReadings::arranged(rows, {storage, speed, storage, sleep}, {});
    ASSERT_EQ(ids(arranged.shown), (std::vector{storage, speed, storage, sleep}));
    ASSERT_TRUE(arranged.shown[0].ready());
    EXPECT_EQ(arranged.shown[0].ready()->sentence, "200 GB free");
    EXPECT_EQ(arranged.shown[0], rows[0]);
    // The repeat must equal the first showing in full. If arranged moved a slot out of its source
    // on first use, this second one would come out empty.
    EXPECT_EQ(arranged.shown[2], rows[0]);
    EXPECT_EQ(arranged.shown[1], rows[2]);  // speed, after the pending sleep slot
    EXPECT_TRUE(arranged.shown[3].isPending());
}

TEST(RowOrderFilters, RepeatsAndEmptyInputs) {
    const std::set<int> present{1, 2, 3};
    // 3 is hidden and 4 is not present, so both drop out, while the repeated 1 stays twice.
    EXPECT_EQ(shownInOrder(present, {1, 2, 1, 4}, {3}), (std::vector{1, 2, 1}));
    // Here 3 is both present and hidden and is kept for each mention; 4 is hidden but not present.
    EXPECT_EQ(hiddenInOrder(present, {3, 4, 3}, {3, 4}), (std::vector{3, 3}));
    EXPECT_TRUE(shownInOrder(std::set<int>{}, {1}, {}).empty());
    // The order drives both filters: 1 is present and hidden, yet an empty order lists nothing.
    EXPECT_TRUE(hiddenInOrder(present, {}, {1}).empty());
    EXPECT_NE(RowConcern::watch("x"), RowConcern::trouble("x"));
    EXPECT_EQ(RowConcern::trouble("x"), RowConcern::trouble("x"));
}

// MARK: - Sleep and devices rows

AwakeHour hour(int h, double awake, std::vector<AwakeHour::Share> holders = {}, bool known = true) {
    // awake is the share of the hour, from 0 to 1. known = false marks an hour without a reading,
    // which is not the same as an hour asleep.
    return {h, awake, std::move(holders), known};
}

TEST(AwakeRow, SentencesAndHolders) {
    test::LocaleScope locale{"en_US"};
    // With no known hour there is no row at all, while the two known hours of 0 below do give one
    // that says asleep.
    EXPECT_FALSE(OverviewRowReadings::awakeRow({hour(0, 0, {}, false)}));

    const auto asleep = OverviewRowReadings::awakeRow({hour(0, 0), hour(1, 0)});
    ASSERT_TRUE(asleep);
    EXPECT_EQ(asleep->sentence, "Asleep so far today");
    EXPECT_TRUE(asleep->icons.empty());
    EXPECT_EQ(asleep->link, "See why");
    EXPECT_EQ(std::get<RowInstrument::Day>(asleep->instrument.kind).hours.size(), 2u);

    const auto one = OverviewRowReadings::awakeRow({hour(9, 0.1, {{"/a/Editor.app", "Editor", 0.1}})});
    ASSERT_TRUE(one);
    // An hour counts whole however little of it was awake: 0.1 is already 1 hour.
    EXPECT_EQ(one->sentence, "Awake for 1 hour today, kept up by Editor");
    EXPECT_EQ(one->icons, (std::vector<std::string>{"/a/Editor.app"}));

    // The night hours are known but held by nobody: the names come from them only.
    const auto nightQuiet = OverviewRowReadings::awakeRow(
        {hour(2, 0.5), hour(10, 1, {{"/a/Player.app", "Player", 1}}), hour(11, 1)});
    ASSERT_TRUE(nightQuiet);
    // The shares add up to 2.5, but three hours had some waking. Since hour 2 was awake, only
    // night holders may be named, and Player held hour 10.
    EXPECT_EQ(nightQuiet->sentence, "Awake for 3 hours today");

    // Equal totals: the name that sorts first leads.
    const auto two = OverviewRowReadings::awakeRow(
        {hour(9, 1, {{"z", "Zed", 0.5}, {"b", "Bee", 0.5}}), hour(10, 1, {{"c", "Cee", 0.2}})});
    ASSERT_TRUE(two);
    // Bee and Zed have 0.5 each, so the name decides; Cee with 0.2 is not named. The icons follow
    // the same order as the names.
    EXPECT_EQ(two->sentence, "Awake for 2 hours today, kept up by Bee and Zed");
    EXPECT_EQ(two->icons, (std::vector<std::string>{"b", "z"}));
    EXPECT_EQ(two->concern, std::nullopt);
}

TEST(AwakeRow, AllNightNeedsEveryNightHourKnownAndAwake) {
    test::LocaleScope locale{"en_US"};
    std::vector<AwakeHour> night;
    // Hours 0 to 5 make up the night, and 0.9 is the smallest share that still counts as awake
    // throughout.
    for (int h = 0; h < 6; ++h) night.push_back(hour(h, 0.9, {{"p", "Player", 0.9}}));
    const auto row = OverviewRowReadings::awakeRow(night);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->sentence, "Awake all night, kept up by Player");
    EXPECT_EQ(row->concern, RowConcern::trouble("it stayed awake all night"));

    auto almost = night;
    // One hour just under 0.9 is enough to lose the all-night concern.
    almost[3].awake = 0.89;
    EXPECT_EQ(OverviewRowReadings::awakeRow(almost)->concern, std::nullopt);
    auto unknownHour = night;
    // The hour keeps its 0.9 share, so known alone rules it out: the night is no longer complete,
    // and five hours are counted, not six.
    unknownHour[5].known = false;
    EXPECT_EQ(OverviewRowReadings::awakeRow(unknownHour)->sentence, "Awake for 5 hours today, kept up by Player");
}

BluetoothDevice device(std::string name, int level, bool charging = false, std::optional<int> warn = std::nullopt) {
    BluetoothDevice d;
    // Id and name are the same text, so a check on "Keys" can't tell which of the two the row
    // used.
    d.id = name;
    d.name = name;
    d.connected = true;
    d.kind = "Keyboard";
    d.battery = level;
    d.charging = charging;
    d.lowWarnLevel = warn;
    return d;
}

TEST(DevicesRow, LowestDeviceAndRings) {
    const auto low = OverviewRowReadings::devicesRow({device("Mouse", 80), device("Keys", 15)});
    ASSERT_TRUE(low);
    EXPECT_EQ(low->sentence, "Keys needs charging");
    EXPECT_EQ(low->concern, RowConcern::trouble("Keys needs charging", "Keys"));
    const auto& rings = std::get<RowInstrument::Rings>(low->instrument.kind).rings;
    ASSERT_EQ(rings.size(), 2u);
    // Rings run from the lowest level up, not in the order given: Keys at 15 comes before Mouse at
    // 80, and the low one is amber.
    EXPECT_EQ(rings[0].hue, Color(tokens::amber));
    EXPECT_EQ(rings[1].hue, Color(tokens::greenAccent));
    EXPECT_EQ(rings[0].glyph, "keyboard");
    EXPECT_EQ(rings[0].spoken, "Keys 15%");

    const auto charging = OverviewRowReadings::devicesRow({device("Mouse", 80), device("Keys", 15, true)});
    // A charging device no longer needs charging, so the concern goes, but it is still named as
    // the lowest.
    EXPECT_EQ(charging->sentence, "All charged, Keys lowest at 15%");
    EXPECT_EQ(charging->concern, std::nullopt);

    EXPECT_EQ(OverviewRowReadings::devicesRow({device("Pen", 45)})->sentence, "Pen is at 45%");
}

TEST(DevicesRow, OwnWarningLevelsCountAndOnlyFourRings) {
    // A device's own warning level takes the place of the usual 20, and both limits are inclusive:
    // 25 is low against 30, while 21 without an own level is not.
    EXPECT_TRUE(OverviewRowReadings::isLow(device("a", 25, false, 30)));
    EXPECT_FALSE(OverviewRowReadings::isLow(device("a", 31, false, 30)));
    EXPECT_TRUE(OverviewRowReadings::isLow(device("a", 20)));
    EXPECT_FALSE(OverviewRowReadings::isLow(device("a", 21)));

    std::vector<BluetoothDevice> six;
    // Levels fall from 90 for d0 to 40 for d5, so the lowest devices come last in the input.
    for (int i = 0; i < 6; ++i) six.push_back(device("d" + std::to_string(i), 90 - i * 10));
    auto away = device("gone", 5);
    away.connected = false;
    auto silent = device("silent", 0);
    // Clears the 0 passed above: a device without a level is a different case from an empty
    // battery.
    silent.battery.reset();
    six.push_back(away);
    six.push_back(silent);
    const auto row = OverviewRowReadings::devicesRow(six);
    ASSERT_TRUE(row);
    const auto& rings = std::get<RowInstrument::Rings>(row->instrument.kind).rings;
    ASSERT_EQ(rings.size(), 4u);
    // The four lowest are kept: d5 at 40, d4 at 50, d3 at 60 and d2 at 70. The unconnected device
    // at 5 would lead if it counted.
    EXPECT_EQ(rings[0].id, "d5");
    EXPECT_EQ(rings[3].id, "d2");
    // With only an unconnected device and one without a level, nothing is left to show, so there
    // is no row.
    EXPECT_FALSE(OverviewRowReadings::devicesRow({away, silent}));
}

}  // namespace
}  // namespace overviewRowReadingsTest
}  // namespace vantry
