#include "overview/MachineProfileContent.h"
#include "overview/MetricSheetBuilders.h"
#include "model/AppDefaults.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vantry {
namespace {

using namespace std::chrono_literals;
using Row = MetricSheetContent::Row;

const std::string en = "en_US";

MetricTile tileOf(MetricDomain domain, MetricInstrument instrument = {MetricInstrument::Level{{0.2, 0.4}, 1}}) {
    MetricTile tile;
    tile.domain = domain;
    tile.verdict = "Verdict";
    tile.instrument = std::move(instrument);
    return tile;
}

std::vector<std::string> ids(const MetricSheetContent& content) {
    std::vector<std::string> out;
    for (const Row& row : content.breakdown) out.push_back(row.id);
    return out;
}

const Row* row(const MetricSheetContent& content, const std::string& id) {
    for (const Row& r : content.breakdown)
        if (r.id == id) return &r;
    return nullptr;
}

// MARK: Vocabulary

TEST(MetricVocabulary, DurationsAndBatteryLines) {
    const std::pair<int, const char*> durations[] = {{0, "0m"}, {45, "45m"}, {59, "59m"}, {60, "1:00"},
                                                     {61, "1:01"}, {65, "1:05"}, {600, "10:00"}, {760, "12:40"}};
    for (auto [minutes, text] : durations) EXPECT_EQ(durationWording(minutes), text) << minutes;

    const struct {
        BatteryInfo battery;
        const char* line;
    } batteries[] = {
        {{.charging = false, .timeRemainingMin = 200}, "3:20 remaining"},
        {{.charging = false}, "Estimating\u2026"},
        {{.charging = true, .isCharged = true, .timeRemainingMin = 30, .powerW = 40.0}, "Charged"},
        {{.charging = true, .timeRemainingMin = 50, .powerW = 0.1}, "Full in 50m"},
        {{.charging = true, .powerW = 0.11}, "Charging at 0W"},
        {{.charging = true, .timeRemainingMin = 50, .powerW = 60.5}, "Charging at 61W"},
        {{.charging = true}, "Charging"},
    };
    for (const auto& c : batteries) EXPECT_EQ(batteryLine(c.battery), c.line) << c.line;
}

TEST(MetricVocabulary, DomainsByRawValueWithTheirTitles) {
    EXPECT_EQ(enumFromRaw<MetricDomain>("Storage"), std::nullopt);
    EXPECT_EQ(enumFromRaw<MetricDomain>("wifi"), MetricDomain::wifi);
    EXPECT_EQ(title(MetricDomain::sleep), "Awake");
    EXPECT_EQ(title(MetricDomain::storage), "Space");
    EXPECT_EQ(color(MetricDomain::battery).name, ColorName("green-accent"));
    EXPECT_EQ(color(MetricDomain::downloads), color(MetricDomain::storage));
}

// MARK: Shared content

TEST(MetricSheetContentTest, AxisLabelsRoundToWholeMinutes) {
    const struct {
        std::int64_t samples;
        const char* oldest;
    } cases[] = {{0, "JUST NOW"}, {14, "JUST NOW"}, {15, "1 MIN AGO"}, {45, "2 MIN AGO"}, {60, "2 MIN AGO"}};
    for (const auto& c : cases)
        EXPECT_EQ(axisLabels(c.samples, 2), (std::vector<std::string>{c.oldest, "NOW"})) << c.samples;
}

TEST(MetricSheetContentTest, PlainContentAndWhereEachSheetLinks) {
    MetricTile restart = tileOf(MetricDomain::restart);
    MetricSheetContent content = plainContent(restart);
    EXPECT_EQ(content.cause, "Verdict");
    EXPECT_EQ(content.consequence, "");
    EXPECT_FALSE(content.chart);
    EXPECT_TRUE(content.breakdown.empty());
    EXPECT_FALSE(content.linkTitle);

    MetricTile downloads = tileOf(MetricDomain::downloads);
    downloads.subject = MetricSubject{.name = "12 files from this week"};
    content = plainContent(downloads);
    EXPECT_EQ(content.consequence, "12 files from this week");
    EXPECT_EQ(content.linkTitle, "Open Explore");
    EXPECT_EQ(plainContent(tileOf(MetricDomain::wifi)).linkTitle, "Open Network");

    const struct {
        MetricDomain domain;
        bool network;
        std::optional<DesktopSection> section;
    } links[] = {
        {MetricDomain::storage, false, DesktopSection::disk},   {MetricDomain::speed, false, DesktopSection::appsRunning},
        {MetricDomain::battery, false, DesktopSection::devices}, {MetricDomain::network, false, std::nullopt},
        {MetricDomain::network, true, DesktopSection::network},  {MetricDomain::wifi, true, DesktopSection::network},
        {MetricDomain::temperature, true, std::nullopt},         {MetricDomain::sleep, true, std::nullopt},
        {MetricDomain::backup, true, std::nullopt},              {MetricDomain::updates, true, std::nullopt},
    };
    for (const auto& link : links)
        EXPECT_EQ(metricSheetDestination(link.domain, link.network), link.section) << rawValue(link.domain);
}

// MARK: Memory

ConsumerRanking::Item item(std::string name, double residentGB, std::vector<std::int32_t> pids,
                           std::vector<std::uint64_t> starts) {
    ConsumerRanking::Item item;
    item.app.name = std::move(name);
    item.app.bundlePath = "/usr/share/applications/" + item.app.name + ".desktop";
    item.app.pids = std::move(pids);
    item.app.startTimes = std::move(starts);
    item.residentGB = residentGB;
    return item;
}

TEST(MemorySheet, TheStateFollowsSwapThenPressure) {
    const struct {
        double swap;
        MemoryPressureLevel pressure;
        const char* cause;
        bool swapRow;
    } cases[] = {
        {0.06, MemoryPressureLevel::normal, "Your computer ran out of room to work in", true},
        {0.05, MemoryPressureLevel::normal, "There is room to work in", true},
        {0.004, MemoryPressureLevel::warn, "Memory is getting tight", false},
        {0, MemoryPressureLevel::critical, "Memory is getting tight", false},
        {0, MemoryPressureLevel::unknown, "There is room to work in", false},
    };
    for (const auto& c : cases) {
        MemorySheetReadings in{.memory = {.totalGB = 16, .freeGB = 4, .appGB = 6, .wiredGB = 2, .compressedGB = 1,
                                          .cachedGB = 2, .swapUsedGB = c.swap, .pressureLevel = c.pressure},
                               .locale = en};
        const MetricSheetContent content = memoryContent(tileOf(MetricDomain::speed), in);
        EXPECT_EQ(content.cause, c.cause) << c.swap;
        EXPECT_EQ(row(content, "swap") != nullptr, c.swapRow) << c.swap;
    }
}

TEST(MemorySheet, TheBreakdownDividesWhatIsUsed) {
    // used = 16 − 4 (free is what can be handed out, cache included) = 12;
    // app + wired + compressed = 9, so 3 GB is other.
    MemorySheetReadings in{.memory = {.totalGB = 16, .freeGB = 4, .appGB = 6, .wiredGB = 2, .compressedGB = 1,
                                      .cachedGB = 2, .swapUsedGB = 0.5},
                           .memUsedSamples = 45,
                           .locale = en};
    MetricSheetContent content = memoryContent(tileOf(MetricDomain::speed), in);
    EXPECT_EQ(ids(content), (std::vector<std::string>{"app", "wired", "compressed", "other", "swap"}));
    EXPECT_EQ(row(content, "other")->value, "3.0 GB");
    const Row* swap = row(content, "swap");
    EXPECT_TRUE(swap->aside);
    EXPECT_EQ(swap->detail, "Traffic, not memory. It is not part of the 12.0 GB above.");
    ASSERT_TRUE(content.chart);
    EXPECT_EQ(content.chart->value, "12.0 GB");
    EXPECT_EQ(content.chart->ceiling, "of 16.0 GB");
    EXPECT_EQ(content.chart->axis, (std::vector<std::string>{"2 MIN AGO", "NOW"}));
    EXPECT_EQ(content.chart->instrument, tileOf(MetricDomain::speed).instrument);

    // Within 0.05 GB of used: no other row. The counters as this computer
    // reads them (app = total − free − wired − compressed): none either.
    in.memory.appGB = 8.96;
    EXPECT_EQ(row(memoryContent(tileOf(MetricDomain::speed), in), "other"), nullptr);
    in.memory = {.totalGB = 24, .freeGB = 20, .appGB = 3.8, .wiredGB = 0.2, .cachedGB = 15};
    content = memoryContent(tileOf(MetricDomain::speed), in);
    EXPECT_EQ(content.chart->value, "4.0 GB");
    EXPECT_EQ(ids(content), (std::vector<std::string>{"app", "wired", "compressed"}));
    // More free than installed (a torn reading): nothing in use, never less.
    in.memory = {.totalGB = 8, .freeGB = 9};
    EXPECT_EQ(memoryContent(tileOf(MetricDomain::speed), in).chart->value, "0 MB");
}

TEST(MemorySheet, TheHeaviestAppIsTheSubjectWithItsProcessesByIdentity) {
    MemorySheetReadings in{.memory = {.totalGB = 16, .freeGB = 8}, .locale = en};
    EXPECT_FALSE(memoryContent(tileOf(MetricDomain::speed), in).subject);

    auto editor = item("Editor", 2, {40, 41, 42}, {900, 0, 902});
    editor.pausablePids = {40, 41, 42};
    auto browser = item("Browser", 2, {50}, {500});
    browser.pausablePids = {50};
    in.ranking = {item("Small", 0.5, {30}, {300}), editor, browser};
    auto subject = memoryContent(tileOf(MetricDomain::speed), in).subject;
    ASSERT_TRUE(subject);
    EXPECT_EQ(subject->title, "Editor is holding 2.0 GB");
    EXPECT_EQ(subject->detail, "3 processes");
    EXPECT_EQ(subject->iconPath, editor.app.bundlePath);
    EXPECT_EQ(subject->actionLabel, "Pause");
    // The pid whose start time the scan did not read is never named.
    EXPECT_EQ(subject->action, MetricSheetAction(MetricSheetActions::Pause{{{40, 900}, {42, 902}}}));

    // Paused processes make the button resume them, even beside pausable ones.
    in.ranking[1].pausedPids = {41, 42};
    in.ranking[1].pausablePids = {40};
    subject = memoryContent(tileOf(MetricDomain::speed), in).subject;
    EXPECT_EQ(subject->actionLabel, "Resume");
    EXPECT_EQ(subject->action, MetricSheetAction(MetricSheetActions::Resume{{{42, 902}}}));

    // Paused whole (the scan counts no paused process as pausable): still resumable.
    in.ranking[1].pausablePids.clear();
    subject = memoryContent(tileOf(MetricDomain::speed), in).subject;
    EXPECT_EQ(subject->actionLabel, "Resume");

    // Nothing paused and nothing the user may pause: no button.
    in.ranking[1].pausedPids.clear();
    subject = memoryContent(tileOf(MetricDomain::speed), in).subject;
    EXPECT_FALSE(subject->actionLabel);
    EXPECT_FALSE(subject->action);
}

// MARK: Network

AppBandwidth talker(std::string id, double down, double up, std::vector<std::int32_t> pids = {1000}) {
    return AppBandwidth{.id = id, .name = id, .bundlePath = std::nullopt, .kind = std::nullopt, .pids = std::move(pids),
                        .downBps = down, .upBps = up};
}

TEST(NetworkSheet, RateTexts) {
    const std::pair<double, const char*> rates[] = {{0, "0 B/s"},           {1023.9, "1,023 B/s"},
                                                    {1024, "1 KB/s"},       {1535, "1 KB/s"},
                                                    {1536, "2 KB/s"},       {1048576, "1.0 MB/s"},
                                                    {5.5 * 1048576, "5.5 MB/s"}, {std::nan(""), "\u2014"}};
    for (auto [rate, text] : rates) EXPECT_EQ(rateText(rate, en), text) << rate;
    EXPECT_EQ(rateText(1048576, "de_DE"), "1,0 MB/s");
}

TEST(NetworkSheet, TheActiveAppsFastestFirst) {
    NetworkSheetReadings in{.downBps = 2048, .upBps = 100, .netDownSamples = 15, .locale = en};
    MetricSheetContent content = networkContent(tileOf(MetricDomain::network), in);
    EXPECT_EQ(content.cause, "Nothing is using the connection");
    EXPECT_TRUE(content.breakdown.empty());
    EXPECT_FALSE(content.subject);
    EXPECT_EQ(content.chart->value, "2 KB/s in");
    EXPECT_EQ(content.chart->ceiling, "100 B/s out");
    EXPECT_EQ(content.chart->axis, (std::vector<std::string>{"1 MIN AGO", "NOW"}));

    in.usage = {talker("idle", 0, 0), talker("one", 2000, 0, {7})};
    content = networkContent(tileOf(MetricDomain::network), in);
    EXPECT_EQ(content.cause, "1 app is using the connection");
    EXPECT_EQ(content.subject->title, "one at 2 KB/s");
    EXPECT_FALSE(content.subject->detail);

    in.usage = {talker("a", 10, 0), talker("b", 3000, 0),      talker("idle", 0, 0), talker("c", 0, 5000, {1, 2, 3}),
                talker("d", 10, 0), talker("e", 2000, 100)};
    content = networkContent(tileOf(MetricDomain::network), in);
    EXPECT_EQ(content.cause, "5 apps are using the connection");
    // Equal rates keep their order; only the four fastest are listed.
    EXPECT_EQ(ids(content), (std::vector<std::string>{"c", "b", "e", "a"}));
    EXPECT_EQ(content.subject->title, "c at 5 KB/s");
    EXPECT_EQ(content.subject->detail, "Across 3 processes.");
    EXPECT_FALSE(content.subject->action);
}

// MARK: Storage

TEST(StorageSheet, NearlyFullBelowATenth) {
    const struct {
        double free;
        double total;
        const char* cause;
    } cases[] = {{9.9, 100, "The disk is nearly full"},
                 {10, 100, "There is space to work with"},
                 {0, 0, "The disk is nearly full"}};
    for (const auto& c : cases) {
        StorageSheetReadings in{.diskFreeGB = c.free, .diskTotalGB = c.total, .locale = en};
        EXPECT_EQ(storageContent(tileOf(MetricDomain::storage), in).cause, c.cause) << c.free;
    }
    StorageSheetReadings in{.diskFreeGB = 250, .diskTotalGB = 1000, .locale = en};
    const MetricSheetContent content = storageContent(tileOf(MetricDomain::storage), in);
    EXPECT_EQ(content.consequence.substr(0, 15), "250 GB is free.");
    EXPECT_EQ(content.chart->value, "750 GB");
    EXPECT_EQ(content.chart->ceiling, "of 1.00 TB");
}

TEST(StorageSheet, TheFourLargestThenFreeAndWhatCanBeFreed) {
    StorageSheetReadings in{.diskFreeGB = 50, .diskTotalGB = 500, .locale = en};
    MetricSheetContent content = storageContent(tileOf(MetricDomain::storage), in);
    EXPECT_EQ(ids(content), (std::vector<std::string>{"free"}));

    in.segments = {{"apps", "Apps", 30, StorageKind::other},   {"none", "Nothing", 0, StorageKind::other},
                   {"docs", "Documents", 80, StorageKind::other}, {"sys", "System", 30, StorageKind::other},
                   {"media", "Media", 120, StorageKind::other},   {"dev", "Developer", 5, StorageKind::other},
                   {"mail", "Mail", 20, StorageKind::other}};
    content = storageContent(tileOf(MetricDomain::storage), in);
    EXPECT_EQ(ids(content), (std::vector<std::string>{"media", "docs", "apps", "sys", "free"}));
    EXPECT_EQ(content.breakdown.back().value, "50 GB");

    in.cleanableGB = 0.049;
    content = storageContent(tileOf(MetricDomain::storage), in);
    EXPECT_FALSE(content.subject);
    EXPECT_FALSE(content.subjectLabel);
    in.cleanableGB = 0.05;
    content = storageContent(tileOf(MetricDomain::storage), in);
    ASSERT_TRUE(content.subject);
    EXPECT_EQ(content.subjectLabel, "Space you can free");
    EXPECT_EQ(content.subject->actionLabel, "Review");
    EXPECT_EQ(content.subject->action, MetricSheetAction(MetricSheetActions::Navigate{DesktopSection::disk}));
}

// MARK: Temperature

class TemperatureSheet : public ::testing::Test {
protected:
    void SetUp() override { AppDefaults::store().set("vantry.tempUnit", PropertyValue("celsius")); }
    void TearDown() override { AppDefaults::store().remove("vantry.tempUnit"); }
};

TEST_F(TemperatureSheet, AgainstTheThrottlePointOfItsKindOfChip) {
    const char* const warm = "It is running warm, which is what it is meant to do";
    const char* const hot = "It is hot enough to slow itself down";
    const struct {
        const char* chip;
        std::optional<double> celsius;
        const char* cause;
        const char* ceiling;
        const char* value;
    } cases[] = {
        {"Apple M2", 104, warm, "of 105°C", "104°C"},  {"Apple M2", 105, hot, "of 105°C", "105°C"},
        {"AMD Ryzen 7", 100, hot, "of 100°C", "100°C"}, {"AMD Ryzen 7", 99, warm, "of 100°C", "99°C"},
        {"AMD Ryzen 7", 79, warm, "of 100°C", "79°C"},  {"", std::nullopt, warm, "of 100°C", "\u2014"},
    };
    for (const auto& c : cases) {
        const MetricSheetContent content =
            temperatureContent(tileOf(MetricDomain::temperature), {.chip = c.chip, .cpuTempC = c.celsius});
        EXPECT_EQ(content.cause, c.cause) << c.chip << " " << c.celsius.value_or(-1);
        EXPECT_EQ(content.chart->ceiling, c.ceiling);
        EXPECT_EQ(content.chart->value, c.value);
        EXPECT_EQ(content.breakdown.back().value, std::string(c.ceiling).substr(3));
    }
}

TEST_F(TemperatureSheet, FanAndGraphicsRowsOnlyWithTheirReadings) {
    const struct {
        int fans;
        std::optional<int> rpm;
        std::optional<double> gpu;
        std::vector<std::string> ids;
    } cases[] = {{0, 2000, std::nullopt, {"throttle"}},
                 {1, std::nullopt, std::nullopt, {"throttle"}},
                 {2, 2100, 61, {"fan", "gpu", "throttle"}}};
    for (const auto& c : cases) {
        TemperatureSheetReadings in{.chip = "Intel", .cpuTempC = 60, .gpuTempC = c.gpu, .fanCount = c.fans, .fanRPM = c.rpm};
        EXPECT_EQ(ids(temperatureContent(tileOf(MetricDomain::temperature), in)), c.ids);
    }
    const auto content = temperatureContent(tileOf(MetricDomain::temperature),
                                            {.chip = "Intel", .cpuTempC = 60, .gpuTempC = 61, .fanCount = 1, .fanRPM = 2100});
    EXPECT_EQ(row(content, "fan")->value, "2100 rpm");
    EXPECT_EQ(row(content, "gpu")->value, "61°C");

    AppDefaults::store().set("vantry.tempUnit", PropertyValue("fahrenheit"));
    const auto fahrenheit = temperatureContent(tileOf(MetricDomain::temperature), {.chip = "Intel", .cpuTempC = 60});
    EXPECT_EQ(fahrenheit.chart->value, "140°F");
    EXPECT_EQ(fahrenheit.chart->ceiling, "of 212°F");
    EXPECT_NE(fahrenheit.consequence.find("212°F"), std::string::npos);
}

// MARK: Battery

BluetoothDevice device(std::string id, std::optional<int> battery, bool connected = true, bool charging = false,
                       std::optional<int> warn = std::nullopt) {
    return {.id = id, .name = "Mouse " + id, .connected = connected, .battery = battery, .charging = charging,
            .lowWarnLevel = warn};
}

TEST(BatterySheet, TheSentenceThatMattersMost) {
    const struct {
        std::optional<BatteryInfo> own;
        std::vector<BluetoothDevice> devices;
        const char* cause;
    } cases[] = {
        {std::nullopt, {}, "Everything has charge"},
        {BatteryInfo{.percent = 20}, {}, "This computer is running low"},
        {BatteryInfo{.percent = 20.5}, {}, "Everything has charge"},
        {BatteryInfo{.percent = 15, .charging = true}, {}, "Everything has charge"},
        {BatteryInfo{.percent = 15}, {device("a", 18)}, "Mouse a is nearly empty"},
        {std::nullopt, {device("a", 21)}, "Everything has charge"},
        {std::nullopt, {device("a", 21, true, false, 25)}, "Mouse a is nearly empty"},
        {std::nullopt, {device("a", 5, true, true)}, "Everything has charge"},
        {std::nullopt, {device("a", 5, false)}, "Everything has charge"},
        // Only the emptiest is asked: a fuller one with a higher warning level never is.
        {std::nullopt, {device("full", 40, true, false, 50), device("empty", 30)}, "Everything has charge"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(batteryContent(tileOf(MetricDomain::battery), {.battery = c.own, .devices = c.devices}).cause, c.cause)
            << c.cause;
}

TEST(BatterySheet, EveryBatteryItKnows) {
    BatterySheetReadings in;
    MetricSheetContent content = batteryContent(tileOf(MetricDomain::battery), in);
    EXPECT_EQ(content.breakdownLabel, "Every battery");
    EXPECT_TRUE(content.breakdown.empty());
    EXPECT_FALSE(content.chart->value);
    EXPECT_FALSE(content.chart->ceiling);
    EXPECT_EQ(content.energyModeLabel, "How this computer uses power");
    EXPECT_FALSE(content.subject);

    in.battery = BatteryInfo{.percent = 64.5, .timeRemainingMin = 200, .healthPct = 79.6, .cycleCount = 412};
    in.energyModes = {EnergyMode::automatic, EnergyMode::lowPower};
    in.energyMode = EnergyMode::lowPower;
    in.devices = {device("k", 70), device("k", 10), device("m", std::nullopt), device("off", 3, false)};
    content = batteryContent(tileOf(MetricDomain::battery), in);
    EXPECT_EQ(ids(content), (std::vector<std::string>{"mac", "mode", "k", "m", "health", "cycles"}));
    EXPECT_EQ(content.chart->value, "65%");
    EXPECT_EQ(row(content, "mac")->value, "65%");
    EXPECT_EQ(row(content, "mac")->detail, "3:20 remaining");
    EXPECT_TRUE(row(content, "mode")->aside);
    EXPECT_EQ(row(content, "k")->value, "70%");
    EXPECT_FALSE(row(content, "m")->value);
    EXPECT_EQ(row(content, "m")->detail, "Does not report its charge");
    // Rounded to 80, yet below 80 as read: the note and the aside mark stay.
    EXPECT_EQ(row(content, "health")->value, "80%");
    EXPECT_TRUE(row(content, "health")->aside);
    EXPECT_TRUE(row(content, "health")->detail);
    EXPECT_EQ(row(content, "cycles")->value, "412");

    in.energyMode = EnergyMode::automatic;
    in.battery->healthPct = 80;
    content = batteryContent(tileOf(MetricDomain::battery), in);
    EXPECT_EQ(row(content, "mode"), nullptr);
    EXPECT_FALSE(row(content, "health")->aside);
    EXPECT_FALSE(row(content, "health")->detail);
}

// MARK: Awake

SleepAssertions::Holder holder(std::int32_t pid, std::string process, std::string kind, double held) {
    return {pid, std::move(process), std::move(kind), held};
}

TrackedProcess tracked(std::int32_t pid, std::uint32_t uid, std::uint64_t start, bool sessionPart = false) {
    TrackedProcess process;
    process.pid = pid;
    process.uid = uid;
    process.startTime = start;
    process.sessionPart = sessionPart;
    return process;
}

AwakeSheetReadings awake(std::optional<std::vector<SleepAssertions::Holder>> holders) {
    const Date now = std::chrono::sys_days{std::chrono::year{2026} / 3 / 1} + 12h;
    return {.holders = std::move(holders),
            .now = now,
            .processes = ProcessSnapshot(now, {tracked(400, 1000, 4000), tracked(401, 1000, 4010),
                                               tracked(402, 0, 4020), tracked(403, 1000, 4030, true),
                                               tracked(1, 1000, 10)}),
            .ownUid = 1000,
            .ownPid = 401,
            .locale = en,
            .timeZone = "UTC"};
}

TEST(AwakeSheet, WhatHoldsItAwakeAndForHowLong) {
    MetricSheetContent content = awakeContent(tileOf(MetricDomain::sleep), awake(std::nullopt));
    EXPECT_EQ(content.cause, "Vantry could not read what is holding this computer awake");
    EXPECT_FALSE(content.chart);
    EXPECT_FALSE(content.breakdownLabel);
    EXPECT_EQ(content.provenance, "logind inhibitors · did not answer");
    const std::string about = content.about;

    content = awakeContent(tileOf(MetricDomain::sleep), awake(std::vector<SleepAssertions::Holder>{}));
    EXPECT_EQ(content.cause, "Nothing is keeping this computer awake");
    EXPECT_FALSE(content.breakdownLabel);
    EXPECT_FALSE(content.subject);
    EXPECT_FALSE(content.chart->value);
    EXPECT_EQ(content.about, about);

    content = awakeContent(tileOf(MetricDomain::sleep),
                           awake(std::vector{holder(400, "player", "BackgroundTask", 600),
                                             holder(400, "player", "PreventDisplaySleep", 600)}));
    EXPECT_EQ(content.cause, "player is keeping this computer awake");
    EXPECT_EQ(ids(content), (std::vector<std::string>{"400-BackgroundTask", "400-PreventDisplaySleep"}));
    EXPECT_EQ(content.breakdown[0].detail, "Keeps the screen on only");
    EXPECT_EQ(content.breakdown[1].detail, "Stops the computer sleeping");

    content = awakeContent(tileOf(MetricDomain::sleep), awake(std::vector{holder(400, "player", "BackgroundTask", 600)}));
    EXPECT_EQ(content.cause, "Nothing is keeping this computer awake");
    EXPECT_EQ(content.breakdown.size(), 1u);
    EXPECT_FALSE(content.subject);

    const std::pair<double, const char*> durations[] = {{3599.6, "1h 0m"}, {59, "0m"}, {7380, "2h 3m"}, {600, "10m"}};
    for (auto [held, text] : durations) {
        content = awakeContent(tileOf(MetricDomain::sleep), awake(std::vector{holder(400, "player", "PreventSystemSleep", held)}));
        EXPECT_EQ(content.chart->value, text) << held;
        EXPECT_EQ(content.breakdown[0].value, text);
        EXPECT_EQ(content.consequence.substr(0, 21 + std::string(text).size()), "It has held that for " + std::string(text));
    }
}

TEST(AwakeSheet, TheLongestHolderCanBeQuitOnlyWhenItIsTheUsersOwn) {
    auto content = awakeContent(tileOf(MetricDomain::sleep),
                                awake(std::vector{holder(400, "first", "PreventSystemSleep", 3600),
                                                  holder(300, "second", "PreventUserIdleSystemSleep", 3600)}));
    ASSERT_TRUE(content.subject);
    EXPECT_EQ(content.subject->title, "first since 11:00\u202fAM");
    EXPECT_EQ(content.subject->detail, "The system calls this PreventSystemSleep.");
    EXPECT_EQ(content.subject->action, MetricSheetAction(MetricSheetActions::Quit{{400, 4000}, "first"}));

    const struct {
        std::int32_t pid;
        const char* why;
    } hidden[] = {{1, "init"}, {0, "no process"}, {401, "this app"}, {402, "another user"},
                  {403, "the session's own"}, {404, "not in the scan"}};
    for (const auto& h : hidden) {
        content = awakeContent(tileOf(MetricDomain::sleep), awake(std::vector{holder(h.pid, "x", "PreventSystemSleep", 60)}));
        ASSERT_TRUE(content.subject) << h.why;
        EXPECT_FALSE(content.subject->action) << h.why;
        EXPECT_FALSE(content.subject->actionLabel) << h.why;
    }
}

// MARK: Backup

BackupSheetReadings backup(std::optional<BackupStatus> status, bool canOpen = true) {
    return {.backup = std::move(status),
            .now = std::chrono::sys_days{std::chrono::year{2026} / 3 / 10} + 12h,
            .canOpenSettings = canOpen,
            .locale = en,
            .timeZone = "UTC"};
}

TEST(BackupSheet, FiveSituations) {
    const Date now = backup(std::nullopt).now;
    const auto daysAgo = [&](double days) {
        return BackupStatus{BackupStates::Idle{now - std::chrono::duration_cast<Date::duration>(
                                                         std::chrono::duration<double>(days * 86400))}};
    };
    const struct {
        BackupStatus status;
        const char* cause;
        std::optional<std::string> finished;
        std::optional<std::string> subject;
    } cases[] = {
        {BackupStates::Running{0.415}, "A backup is running now", std::nullopt, std::nullopt},
        {daysAgo(0.125), "This computer is backed up", "today", std::nullopt},
        {daysAgo(6.9), "This computer is backed up", "6d ago", std::nullopt},
        {daysAgo(7.0), "The last backup is getting old", "7d ago", std::nullopt},
        {BackupStates::NotConfigured{}, "There is no backup of this computer", std::nullopt, "Set up backups"},
        {BackupStates::Unknown{}, "Vantry could not read your backups", std::nullopt, "Open your backup settings"},
    };
    for (const auto& c : cases) {
        const MetricSheetContent content = backupContent(tileOf(MetricDomain::backup), backup(c.status));
        EXPECT_EQ(content.cause, c.cause);
        const Row* latest = row(content, "latest");
        EXPECT_EQ(latest ? latest->value : std::nullopt, c.finished) << c.cause;
        EXPECT_EQ(content.subject ? std::optional(content.subject->title) : std::nullopt, c.subject) << c.cause;
        if (content.subject) {
            EXPECT_EQ(content.subject->action, MetricSheetAction(MetricSheetActions::OpenBackupSettings{}));
        }
    }
    const auto recent = backupContent(tileOf(MetricDomain::backup), backup(daysAgo(6.9)));
    EXPECT_EQ(row(recent, "latest")->detail, "Mar 3, 2026, 2:24\u202fPM");
    EXPECT_NE(recent.consequence.find("Mar 3, 2026, 2:24\u202fPM"), std::string::npos);
}

TEST(BackupSheet, ProgressChartAndWhatCanBeOpened) {
    auto content = backupContent(tileOf(MetricDomain::backup), backup(BackupStates::Running{0.415}));
    EXPECT_EQ(row(content, "progress")->value, "42%");
    EXPECT_EQ(content.breakdownLabel, "The backup");
    ASSERT_TRUE(content.chart);
    EXPECT_EQ(content.chart->legend, "Full is a backup from today; empty is 7 days old.");

    content = backupContent(tileOf(MetricDomain::backup), backup(BackupStates::Running{}));
    EXPECT_TRUE(content.breakdown.empty());
    EXPECT_FALSE(content.breakdownLabel);

    // Unreadable: no chart even with a reading on the tile.
    content = backupContent(tileOf(MetricDomain::backup), backup(BackupStates::Unknown{}));
    EXPECT_FALSE(content.chart);
    EXPECT_EQ(content.provenance, "Déjà Dup settings · did not answer");
    // An instrument with nothing to draw: no chart in any case.
    content = backupContent(tileOf(MetricDomain::backup, {MetricInstrument::Unread{}}), backup(BackupStates::Running{0.5}));
    EXPECT_FALSE(content.chart);

    // No backup tool here, or settings this desktop cannot open: nothing to open.
    content = backupContent(tileOf(MetricDomain::backup), backup(std::nullopt));
    EXPECT_EQ(content.cause, "Vantry could not read your backups");
    EXPECT_FALSE(content.subject);
    EXPECT_FALSE(backupContent(tileOf(MetricDomain::backup), backup(BackupStates::NotConfigured{}, false)).subject);
}

// MARK: Profile

TEST(MachineProfileSheet, WhatIsInsideAndHowToIdentifyIt) {
    VitalsSnapshot vitals = VitalsSnapshot::empty();
    MachineProfileContent profile = MachineProfileContent::of(vitals, {std::nullopt, std::nullopt, "ThinkPad X1"}, en);
    EXPECT_EQ(profile.title, "This Computer");
    EXPECT_EQ(profile.title, profile.eyebrow);
    EXPECT_EQ(profile.summary, "Still reading this computer's details.");
    EXPECT_TRUE(profile.inside.empty());
    ASSERT_EQ(profile.identity.size(), 1u);
    EXPECT_EQ(profile.identity[0].id, "model");

    vitals.chip = "AMD Ryzen 7 7840U";
    vitals.ramGB = 15.6;
    vitals.coresLogical = 16;
    vitals.diskTotalGB = 994.7;
    vitals.diskFreeGB = 120.2;
    vitals.macOS = "Debian GNU/Linux 12 (bookworm)";
    profile = MachineProfileContent::of(vitals, {"ThinkPad X1 Carbon", "PF3ABCDE", "ThinkPad X1 Carbon"}, en);
    EXPECT_EQ(profile.title, "ThinkPad X1 Carbon");
    EXPECT_EQ(profile.summary, "AMD Ryzen 7 7840U · 16 GB of memory");
    std::vector<std::string> inside;
    for (const auto& r : profile.inside) inside.push_back(r.id + "=" + r.value.value_or("") + "|" + r.detail.value_or(""));
    EXPECT_EQ(inside, (std::vector<std::string>{"chip=AMD Ryzen 7 7840U|16 cores", "memory=16 GB|What it can think about at once",
                                                "storage=995 GB|120 GB still free",
                                                "os=Debian GNU/Linux 12 (bookworm)|The version of the system it is running"}));
    EXPECT_EQ(profile.identity.size(), 2u);
    EXPECT_EQ(profile.identity[0].value, "PF3ABCDE");

    vitals.coresPerformance = 4;
    vitals.coresEfficiency = 4;
    vitals.coresLogical = 8;
    vitals.diskTotalGB = 1000;
    profile = MachineProfileContent::of(vitals, {}, en);
    EXPECT_EQ(profile.inside[0].detail, "8 cores, 4 fast and 4 built to save power");
    EXPECT_EQ(profile.inside[2].value, "1.00 TB");
    EXPECT_TRUE(profile.identity.empty());
}

TEST(MachineProfileSheet, AMachineWithoutFirmwareNames) {
    test::TempFolder root;
    root.write("sys/class/dmi/id/board_vendor", "Someone\n");
    const MachineProfileContent profile = MachineProfileContent::of(VitalsSnapshot::empty(), MachineIdentity::read(root.path()), en);
    EXPECT_EQ(profile.title, "This Computer");
    EXPECT_TRUE(profile.identity.empty());
}

}  // namespace
}  // namespace vantry
