/*
 * Pins down how free memory becomes a health verdict, a pressure level, a clog forecast and a
 * stored trend. Hand-built snapshots and evenly spaced trend points feed the functions with
 * figures on and just beside their limits, so a changed comparison shows up. The storage tests go
 * through a real preference domain, emptied or overwritten before it is read. The last test reads
 * counters from a recorded directory tree and from an empty folder.
 */
#include "monitoring/MemorySampler.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vantry {
namespace memorySamplerTest {
namespace {

using namespace std::chrono_literals;
using L = MemoryPressureLevel;

// Sets the three figures and leaves the rest of the snapshot at its defaults, so the level must be
// passed to memoryHealth separately.
Snapshot reading(double total, double free, double compressed = 0) {
    Snapshot s;
    s.totalGB = total;
    s.freeGB = free;
    s.compressedGB = compressed;
    return s;
}

// From 16 GB up the expected clog floor grows by 0.05 GB per installed GB: 24 GB gives 1.9, 32 GB
// gives 2.3. Below that it stays at 1.5, also for a total of 0. The backup floor is twice the clog
// floor in each row.
TEST(MemorySamplerTest, FloorsScaleWithInstalledMemory) {
    struct Case { double total, clog, backup; };
    for (auto c : {Case{8, 1.5, 3.0}, Case{16, 1.5, 3.0}, Case{24, 1.9, 3.8}, Case{32, 2.3, 4.6},
                   Case{64, 3.9, 7.8}, Case{128, 7.1, 14.2}, Case{0, 1.5, 3.0}}) {
        auto floors = memoryFloors(c.total);
        EXPECT_NEAR(floors.clogGB, c.clog, 1e-9) << c.total;
        EXPECT_NEAR(floors.backupGB, c.backup, 1e-9) << c.total;
    }
}

TEST(MemorySamplerTest, HealthTable) {
    struct Case { Snapshot s; L level; Health want; const char* why; };
    // Values equal to a floor belong to the better side: 1.5 is no longer clogged and 3.0 already
    // flows. 30 % of 16 GB is 4.8, so 4.81 compressed just passes that limit.
    Case cases[] = {
        {reading(16, 1.49), L::normal, Health::clogged, "below the clog floor"},
        {reading(16, 1.5), L::normal, Health::backingUp, "exactly the clog floor"},
        {reading(16, 3.0), L::normal, Health::flowing, "exactly the backup floor, little compressed"},
        {reading(16, 3.0, 4.81), L::normal, Health::backingUp, "compressed above 30 %"},
        {reading(16, 8), L::warn, Health::backingUp, "warn floors at backing up"},
        {reading(16, 8), L::critical, Health::clogged, "critical is always clogged"},
        {reading(16, 1.0), L::warn, Health::clogged, "the worse of the two"},
        {reading(16, 1.0), L::unknown, Health::clogged, "unknown level changes nothing"},
        {reading(32, 2.2), L::normal, Health::clogged, "32 GB clog floor is 2.3"},
        // A failed reading (no total) is unknown, never clogged, whatever the level says.
        {reading(0, 0), L::normal, Health::unknown, "failed reading"},
        {reading(0, 0), L::critical, Health::unknown, "failed reading under a critical level"},
    };
    for (const auto& c : cases) EXPECT_EQ(memoryHealth(c.s, c.level), c.want) << c.why;
}

// A known kernel level wins even over a clogged verdict; health decides only when the level is
// unknown.
TEST(MemorySamplerTest, PressureLevelFallsBackToHealth) {
    EXPECT_EQ(snapshotPressureLevel(Health::clogged, L::normal), L::normal);
    EXPECT_EQ(snapshotPressureLevel(Health::flowing, L::unknown), L::normal);
    EXPECT_EQ(snapshotPressureLevel(Health::backingUp, L::unknown), L::warn);
    EXPECT_EQ(snapshotPressureLevel(Health::clogged, L::unknown), L::critical);
    EXPECT_EQ(snapshotPressureLevel(Health::unknown, L::unknown), L::unknown);
}

std::vector<TrendPoint> trend(int count, double startFree, double dropPerMinute, std::chrono::seconds step = 30s) {
    std::vector<TrendPoint> points;
    Date t0 = std::chrono::system_clock::now();
    for (int i = 0; i < count; ++i) {
        // Fractional minutes matter here: with the default 30 s step, point 1 lies at 0.5 min, so
        // a drop of 1.0 per minute lowers it by 0.5 GB.
        double minutes = std::chrono::duration<double>(step * i).count() / 60;
        points.push_back({t0 + step * i, startFree - dropPerMinute * minutes});
    }
    return points;
}

TEST(MemorySamplerTest, PredictionNeedsEnoughFallingPointsBetweenTheFloors) {
    // 16 GB: floors 1.5 and 3.0; free 2.0 leaves 0.5 GB to go.
    EXPECT_FALSE(predictClog(trend(7, 6, 1.0), 2.0, 16));
    // Eight points are the fewest accepted; seven gave nothing above. They run from 6 down to 2.5
    // GB, and the halves' means are 5.25 and 3.25, which gives the 2.0 used below.
    auto p = predictClog(trend(8, 6, 1.0), 2.0, 16);
    ASSERT_TRUE(p);
    // 8 points 30 s apart: halves' means 1.0 min apart, span 3.5 min.
    EXPECT_NEAR(p->dropPerMin, 2.0 / 3.5, 1e-9);
    // 0.5 GB at about 0.571 GB per minute is 0.875 minutes.
    EXPECT_NEAR(p->minutes, 0.5 / p->dropPerMin, 1e-9);

    // Only the last 20 points count: a flat start further back changes nothing.
    auto longer = trend(10, 20, 0.0);
    auto falling = trend(20, 6, 1.0);
    // The flat part covers 4.5 minutes, so a shift of ten keeps the joined points in time order.
    for (auto& pt : falling) pt.t += 10min;
    longer.insert(longer.end(), falling.begin(), falling.end());
    auto last20 = predictClog(falling, 2.0, 16);
    auto all = predictClog(longer, 2.0, 16);
    ASSERT_TRUE(last20 && all);
    EXPECT_DOUBLE_EQ(all->dropPerMin, last20->dropPerMin);

    // Outside the band between the floors there is no prediction.
    EXPECT_FALSE(predictClog(trend(20, 6, 1.0), 3.0, 16));
    EXPECT_FALSE(predictClog(trend(20, 6, 1.0), 1.5, 16));
}

TEST(MemorySamplerTest, PredictionRejectsZeroSpanSlowDropsAndFarOffClogs) {
    auto sameTime = trend(20, 6, 1.0);
    // With all times equal the span is zero, and a slope would divide by it.
    for (auto& pt : sameTime) pt.t = sameTime.front().t;
    EXPECT_FALSE(predictClog(sameTime, 2.0, 16));

    // Halves' means differ by exactly 0.25 GB per minute of span: not fast enough.
    std::vector<TrendPoint> exact;
    Date t0 = std::chrono::system_clock::now();
    for (int i = 0; i < 8; ++i) exact.push_back({t0 + 60s * i, i < 4 ? 3.75 : 2.0});
    // span 7 min, means 3.75 and 2.0 → slope -0.25
    EXPECT_FALSE(predictClog(exact, 2.5, 16));
    // The later mean falls to 1.975, so the drop is 1.775 / 7, about 0.254 GB per minute. The 1.0
    // GB left above the floor then lasts under four minutes, within the forecast's reach.
    exact.back().free = 1.9;  // a touch faster
    EXPECT_TRUE(predictClog(exact, 2.5, 16));

    // Falling, but more than five minutes away.
    EXPECT_FALSE(predictClog(trend(20, 6, 0.26, 60s), 2.9, 16));
}

TEST(MemorySamplerTest, TrendStoresTheLast240PointsAsData) {
    PreferenceDomain defaults("com.dunmarrow.vantry.tests.trend");
    // Points kept from an earlier run would break the empty check that follows.
    defaults.removeAll();
    EXPECT_TRUE(loadTrend(defaults).empty());

    auto points = trend(300, 10, 0.001);
    saveTrend(points, defaults);
    auto stored = defaults.object(kTrendKey);
    ASSERT_TRUE(stored && stored->isData());
    std::string text(stored->asData()->begin(), stored->asData()->end());
    // The trend is stored as compact JSON bytes: an array on a single line.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.front(), '[');

    auto loaded = loadTrend(defaults);
    ASSERT_EQ(loaded.size(), 240u);
    // Of 300 points the last 240 stay, so the first one loaded is index 60.
    EXPECT_NEAR(loaded.front().free, points[60].free, 1e-12);
    EXPECT_LT(std::chrono::abs(loaded.front().t - points[60].t), 1ms);

    // An empty trend leaves the stored value alone.
    saveTrend({}, defaults);
    EXPECT_EQ(loadTrend(defaults).size(), 240u);
}

TEST(MemorySamplerTest, LoadingAcceptsEitherKeyOrderAndRejectsOtherShapes) {
    PreferenceDomain defaults("com.dunmarrow.vantry.tests.trendshapes");
    // The second time is a whole number, so integers must load as well as fractions.
    std::string swapped = R"([{"free":2.5,"t":100.5},{"t":160,"free":2.0}])";
    defaults.set(kTrendKey, PropertyValue(PropertyValue::Data(swapped.begin(), swapped.end())));
    auto loaded = loadTrend(defaults);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_DOUBLE_EQ(loaded[0].free, 2.5);
    EXPECT_NEAR(secondsSinceReferenceDate(loaded[0].t), 100.5, 1e-6);

    defaults.set(kTrendKey, PropertyValue(swapped));  // a string, not data
    EXPECT_TRUE(loadTrend(defaults).empty());
    // One entry without its free figure empties the whole result.
    std::string broken = R"([{"t":1}])";
    defaults.set(kTrendKey, PropertyValue(PropertyValue::Data(broken.begin(), broken.end())));
    EXPECT_TRUE(loadTrend(defaults).empty());
}

TEST(MemorySamplerTest, CountersFromARecordedTreeAndFromNothing) {
    auto laptop = readMemorySnapshotCounters(std::string(VANTRY_TEST_DATA_DIR) + "/system/laptop");
    EXPECT_GT(laptop.totalGB, 0);
    EXPECT_GT(laptop.freeGB, 0);
    EXPECT_LE(laptop.freeGB, laptop.totalGB);

    // With nothing to read the total stays 0, which memoryHealth reports as unknown and not as
    // clogged.
    test::TempFolder empty;
    auto missing = readMemorySnapshotCounters(empty.path());
    EXPECT_EQ(missing.totalGB, 0);
    EXPECT_EQ(memoryHealth(missing, L::unknown), Health::unknown);
}

}  // namespace
}  // namespace memorySamplerTest
}  // namespace vantry
