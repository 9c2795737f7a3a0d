#include "MetricSheetFixture.h"

#include <gtest/gtest.h>

namespace vantry {
namespace resourceSheetsTest {
namespace {

using namespace metricsheettest;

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
    EXPECT_EQ(row(content, "other")->value, "3 GB");
    const Row* swap = row(content, "swap");
    EXPECT_TRUE(swap->aside);
    EXPECT_EQ(swap->detail, "Traffic, not memory. It is not part of the 12 GB above.");
    ASSERT_TRUE(content.chart);
    EXPECT_EQ(content.chart->value, "12 GB");
    EXPECT_EQ(content.chart->ceiling, "of 16 GB");
    EXPECT_EQ(content.chart->axis, (std::vector<std::string>{"2 MIN AGO", "NOW"}));
    EXPECT_EQ(content.chart->instrument, tileOf(MetricDomain::speed).instrument);

    // Within 0.05 GB of used: no other row. The counters as this computer
    // reads them (app = total − free − wired − compressed): none either.
    in.memory.appGB = 8.96;
    EXPECT_EQ(row(memoryContent(tileOf(MetricDomain::speed), in), "other"), nullptr);
    in.memory = {.totalGB = 24, .freeGB = 20, .appGB = 3.8, .wiredGB = 0.2, .cachedGB = 15};
    content = memoryContent(tileOf(MetricDomain::speed), in);
    EXPECT_EQ(content.chart->value, "4 GB");
    EXPECT_EQ(ids(content), (std::vector<std::string>{"app", "wired", "compressed"}));
    // More free than installed (a torn reading): nothing in use, never less.
    in.memory = {.totalGB = 8, .freeGB = 9};
    EXPECT_EQ(memoryContent(tileOf(MetricDomain::speed), in).chart->value, "0 bytes");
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
    EXPECT_EQ(subject->title, "Editor is holding 2 GB");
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
    // A second's bytes by the one byte rule, decimal as every size.
    const std::pair<double, const char*> rates[] = {{0, "0 bytes/s"},     {999.9, "999 bytes/s"},
                                                    {1000, "1 kB/s"},      {1499, "1 kB/s"},
                                                    {1500, "2 kB/s"},      {1'000'000, "1 MB/s"},
                                                    {5'500'000, "5.5 MB/s"}, {std::nan(""), "\u2014"}};
    for (auto [rate, text] : rates) EXPECT_EQ(rateText(rate, en), text) << rate;
    EXPECT_EQ(rateText(1'500'000, "de_DE"), "1,5 MB/s");
}

TEST(NetworkSheet, TheActiveAppsFastestFirst) {
    NetworkSheetReadings in{.downBps = 2048, .upBps = 100, .netDownSamples = 15, .locale = en};
    MetricSheetContent content = networkContent(tileOf(MetricDomain::network), in);
    EXPECT_EQ(content.cause, "Nothing is using the connection");
    EXPECT_TRUE(content.breakdown.empty());
    EXPECT_FALSE(content.subject);
    EXPECT_EQ(content.chart->value, "2 kB/s in");
    EXPECT_EQ(content.chart->ceiling, "100 bytes/s out");
    EXPECT_EQ(content.chart->axis, (std::vector<std::string>{"1 MIN AGO", "NOW"}));

    in.usage = {talker("idle", 0, 0), talker("one", 2000, 0, {7})};
    content = networkContent(tileOf(MetricDomain::network), in);
    EXPECT_EQ(content.cause, "1 app is using the connection");
    EXPECT_EQ(content.subject->title, "one at 2 kB/s");
    EXPECT_FALSE(content.subject->detail);

    in.usage = {talker("a", 10, 0), talker("b", 3000, 0),      talker("idle", 0, 0), talker("c", 0, 5000, {1, 2, 3}),
                talker("d", 10, 0), talker("e", 2000, 100)};
    content = networkContent(tileOf(MetricDomain::network), in);
    EXPECT_EQ(content.cause, "5 apps are using the connection");
    // Equal rates keep their order; only the four fastest are listed.
    EXPECT_EQ(ids(content), (std::vector<std::string>{"c", "b", "e", "a"}));
    EXPECT_EQ(content.subject->title, "c at 5 kB/s");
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
    // In use as df counts it: the 50 GB kept for root are neither used nor free.
    StorageSheetReadings in{.diskUsedGB = 700, .diskFreeGB = 250, .diskTotalGB = 1000, .locale = en};
    const MetricSheetContent content = storageContent(tileOf(MetricDomain::storage), in);
    EXPECT_EQ(content.consequence.substr(0, 15), "250 GB is free.");
    EXPECT_EQ(content.chart->value, "700 GB");
    EXPECT_EQ(content.chart->ceiling, "of 1 TB");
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

}  // namespace
}  // namespace resourceSheetsTest
}  // namespace vantry
