// Which changed readings build which rows and cards again. A refresh keeps
// what it built with what it read; a kept result that outlived its inputs
// would show an old reading, one built again for nothing costs every tick.
#include "overview/BentoBoard.h"
#include "overview/OverviewRowReadings.h"
#include "overview/OverviewTestCalendar.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vantry {
namespace readingMemoTest {
namespace {

using namespace std::chrono;

struct ReadingMemoTest : ::testing::Test {
    test::LocaleScope locale{"en_US"};
    std::unique_ptr<icu::Calendar> calendar = test::calendarIn("Europe/Berlin");
    Date now = test::local(*calendar, 2026, 12, 18, 15);
    Usual::Window window = Usual::window(now, *calendar);

    std::vector<AwakeHour> day() const {
        std::vector<AwakeHour> hours;
        for (int h = 0; h < 24; ++h) hours.push_back({h, 0.8, {{"/a/Player.app", "Player", 0.5}}, h < 16});
        return hours;
    }
    std::vector<BluetoothDevice> devices() const {
        return {{"k", "Keys", "", true, "keyboard", 40}, {"m", "Mouse", "", true, "mouse", 80}};
    }
    // Thirty days of each baseline: the oldest lie outside the window.
    OverviewBaselines::Table baselines() const {
        OverviewBaselines::Table table;
        for (const char* id : {"storage", "speed", "battery"}) {
            for (int d = 30; d >= 1; --d) table[id].push_back({now - hours(24 * d), 0.2 + 0.01 * (d % 5)});
        }
        return table;
    }
    OverviewRowReadings::Inputs rows() const {
        OverviewRowReadings::Inputs in;
        in.vitals = VitalsSnapshot::empty(now);
        in.vitals.ramGB = 16;
        in.vitals.diskTotalGB = 500;
        in.vitals.diskFreeGB = 200;
        in.vitals.battery = BatteryInfo{55, false, false, 180};
        in.memory.totalGB = 16;
        in.memory.pressureLevel = MemoryPressureLevel::normal;
        in.awakeReadAt = now;
        in.awake = day();
        in.devicesScanned = true;
        in.bluetooth = devices();
        in.baselines = baselines();
        return in;
    }
    BentoInputs board() const {
        BentoInputs in;
        in.sampled = true;
        in.snapshot = VitalsSnapshot::empty(now);
        in.snapshot.ramGB = 16;
        in.snapshot.diskTotalGB = 500;
        in.snapshot.diskFreeGB = 200;
        in.snapshot.netDownBps = 400'000;
        in.snapshot.bootTime = now - hours(24 * 3);
        in.speed.memory.totalGB = 16;
        in.readAt = in.benchReadAt = in.awakeReadAt = in.updatesReadAt = in.binReadAt = now;
        in.awake = day();
        in.bluetooth = devices();
        in.devicesScanned = true;
        in.trash = BenchFolder{3'000'000'000, 12};
        in.downloads = BenchFolder{6'000'000'000, 40, 4'000'000'000, 22, {}};
        in.storageBaseline = baselines()["storage"];
        return in;
    }
};

using Builds = std::map<std::string, std::size_t>;

Builds rowBuilds(const OverviewRowReadings::Memo& memo) {
    return {{"storage band", memo.storageBand.builds()}, {"speed band", memo.speedBand.builds()},
            {"battery band", memo.batteryBand.builds()}, {"storage", memo.storage.builds()},
            {"awake", memo.awake.builds()},           {"battery", memo.battery.builds()},
            {"devices", memo.devices.builds()}};
}

Builds cardBuilds(const BentoAssembly::Memo& memo) {
    return {{"space band", memo.spaceBand.builds()}, {"space", memo.space.builds()},         {"awake", memo.awake.builds()},
            {"devices", memo.devices.builds()},     {"downloads", memo.downloads.builds()},
            {"bin", memo.bin.builds()},             {"restart", memo.restart.builds()}};
}

// The names whose count grew from `before` to `after`.
std::set<std::string> rebuilt(const Builds& before, const Builds& after) {
    std::set<std::string> names;
    for (const auto& [name, count] : after) {
        if (count != before.at(name)) names.insert(name);
    }
    return names;
}

TEST_F(ReadingMemoTest, RowsAreBuiltAgainOnlyForTheReadingsThatChanged) {
    using Inputs = OverviewRowReadings::Inputs;
    struct Case {
        const char* what;
        std::function<void(Inputs&, Usual::Window&)> change;
        std::set<std::string> rebuilt;
    };
    const std::vector<Case> cases = {
        {"nothing", [](Inputs&, Usual::Window&) {}, {}},
        // The speed row reads the memory picture of every tick: built each time, its band kept.
        {"the memory picture", [](Inputs& in, Usual::Window&) { in.memory.swapUsedGB = 2; }, {}},
        {"the free space", [](Inputs& in, Usual::Window&) { in.vitals.diskFreeGB = 180; }, {"storage"}},
        {"the battery's charge", [](Inputs& in, Usual::Window&) { in.vitals.battery->percent = 54; }, {"battery"}},
        {"an hour of the awake chart", [](Inputs& in, Usual::Window&) { in.awake->at(15).awake = 0.2; }, {"awake"}},
        {"a device's charge", [](Inputs& in, Usual::Window&) { in.bluetooth.edit()[1].battery = 12; }, {"devices"}},
        {"a day of the storage baseline",
         [this](Inputs& in, Usual::Window&) { in.baselines.edit()["storage"].push_back({now, 0.9}); },
         {"storage band", "storage"}},
        {"the window (every day counts when unbounded)",
         [](Inputs&, Usual::Window& window) { window = Usual::Window{}; },
         {"storage band", "speed band", "battery band", "storage", "battery"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OverviewRowReadings::Memo memo;
        Inputs in = rows();
        ASSERT_EQ(OverviewRowReadings::rowSlots(in, window, memo), OverviewRowReadings::rowSlots(in, window));
        const Builds first = rowBuilds(memo);
        Usual::Window moved = window;
        c.change(in, moved);
        EXPECT_EQ(OverviewRowReadings::rowSlots(in, moved, memo), OverviewRowReadings::rowSlots(in, moved));
        EXPECT_EQ(rebuilt(first, rowBuilds(memo)), c.rebuilt);
    }
}

TEST_F(ReadingMemoTest, CardsAreBuiltAgainOnlyForTheReadingsThatChanged) {
    struct Case {
        const char* what;
        std::function<void(BentoInputs&, BentoLookups&, Usual::Window&)> change;
        std::set<std::string> rebuilt;
    };
    const std::vector<Case> cases = {
        {"nothing", [](BentoInputs&, BentoLookups&, Usual::Window&) {}, {}},
        // Network, temperature and speed read every tick's sample: built each time.
        {"the traffic", [](BentoInputs& in, BentoLookups&, Usual::Window&) { in.snapshot.netDownBps = 90'000; }, {}},
        {"the free space", [](BentoInputs& in, BentoLookups&, Usual::Window&) { in.snapshot.diskFreeGB = 150; }, {"space"}},
        {"the space card's size", [](BentoInputs& in, BentoLookups&, Usual::Window&) { in.widgetSize[BentoWidget::space] = WidgetSize::small; },
         {"space"}},
        {"the Trash", [](BentoInputs& in, BentoLookups&, Usual::Window&) { in.trash->bytes = 1'000; }, {"bin"}},
        {"the Trash emptying", [](BentoInputs& in, BentoLookups&, Usual::Window&) { in.emptyingTrash = true; }, {"bin"}},
        {"the Downloads folder", [](BentoInputs& in, BentoLookups&, Usual::Window&) { in.downloads->itemCount = 41; }, {"downloads"}},
        {"an hour of the awake chart", [](BentoInputs& in, BentoLookups&, Usual::Window&) { in.awake->at(15).awake = 0.2; }, {"awake"}},
        // Its answers are not among the inputs: with one, the sleep card is built each time.
        {"an accent lookup",
         [](BentoInputs&, BentoLookups& lookups, Usual::Window&) {
             lookups.accentHex = [](const std::string&) { return std::optional<std::string>("#336699"); };
         },
         {}},
        {"a device's charge", [](BentoInputs& in, BentoLookups&, Usual::Window&) { (*in.bluetooth)[1].battery = 12; }, {"devices"}},
        {"a day of the storage baseline", [this](BentoInputs& in, BentoLookups&, Usual::Window&) { in.storageBaseline.push_back({now, 0.9}); },
         {"space band"}},
        {"the window (every day counts when unbounded)",
         [](BentoInputs&, BentoLookups&, Usual::Window& window) { window = Usual::Window{}; },
         {"space band"}},
        {"the boot", [this](BentoInputs& in, BentoLookups&, Usual::Window&) { in.snapshot.bootTime = now - hours(24 * 9); }, {"restart"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BentoAssembly::Memo memo;
        BentoLookups lookups;
        BentoInputs in = board();
        ASSERT_EQ(BentoAssembly::widgetSlots(in, now, *calendar, lookups, window, memo),
                  BentoAssembly::widgetSlots(in, now, *calendar, lookups, window));
        const Builds first = cardBuilds(memo);
        Usual::Window moved = window;
        c.change(in, lookups, moved);
        EXPECT_EQ(BentoAssembly::widgetSlots(in, now, *calendar, lookups, moved, memo),
                  BentoAssembly::widgetSlots(in, now, *calendar, lookups, moved));
        EXPECT_EQ(rebuilt(first, cardBuilds(memo)), c.rebuilt);
    }
}

// The pressing widget counts the days since the boot through the month a
// memo keeps, as the restart card does, and asks the calendar itself when
// the month cannot be had.
TEST_F(ReadingMemoTest, ThePressingRestartCountsDaysThroughTheKeptMonth) {
    struct Case {
        const char* what;
        std::optional<Date> boot;
        bool monthRead;
        std::optional<BentoWidget> pressing;
    };
    const std::vector<Case> cases = {
        {"up 40 days", now - hours(24 * 40), true, BentoWidget::restart},
        {"up 3 days", now - hours(24 * 3), true, std::nullopt},
        {"a boot in the future", now + hours(5), true, std::nullopt},
        {"up 40 days, no month to be had", now - hours(24 * 40), false, BentoWidget::restart},
        {"no boot time", std::nullopt, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VitalsSnapshot snapshot = VitalsSnapshot::empty(now);
        snapshot.ramGB = 16;
        snapshot.diskTotalGB = 500;
        snapshot.diskFreeGB = 200;
        snapshot.bootTime = c.boot;
        int reads = 0;
        const RestartMonthMemo::Reader reader = [&](std::optional<Date> boot, Date at, const icu::Calendar& cal) {
            ++reads;
            return c.monthRead ? restartMonth(boot, at, cal) : std::nullopt;
        };
        EXPECT_EQ(BentoAssembly::pressingWidget(snapshot, now, *calendar, reader), c.pressing);
        EXPECT_EQ(BentoAssembly::pressingWidget(snapshot, now, *calendar), c.pressing);
        EXPECT_EQ(reads, c.boot ? 1 : 0);
    }
}

}  // namespace
}  // namespace readingMemoTest
}  // namespace vantry
