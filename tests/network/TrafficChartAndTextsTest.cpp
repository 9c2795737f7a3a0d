#include "network/SocketGroups.h"
#include "network/TrafficStackedSeries.h"
#include "network/TrafficTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace vantry {
namespace trafficChartAndTextsTest {
namespace {

AppBandwidth rate(std::string id, double down, double up = 0) {
    AppBandwidth app;
    app.id = std::move(id);
    app.downBps = down;
    app.upBps = up;
    return app;
}

// The y of an outline's curve at its last point (before the close-down lines).
double lastCurveY(const Outline& outline) {
    const auto& elements = outline.elements;
    const Outline::Element& last = elements[elements.size() - 4];
    return last.kind == Outline::Kind::cubic ? last.points[2].y : last.points[0].y;
}

TEST(TrafficStackedSeriesTest, IngestingEasesTheHeadTowardsTheNewestSampleAndSettles) {
    TrafficStackedSeries series(0.3);
    series.ingest({rate("a", 100)}, 10, 300);
    EXPECT_EQ(series.head(10), 10) << "the first sample starts where it is";
    series.ingest({rate("a", 200), rate("b", 50), rate("b", 70)}, 12, 300);
    EXPECT_FALSE(series.settled());
    EXPECT_EQ(series.samples().back().rates.at("b"), 70) << "the later record of an id wins";
    EXPECT_EQ(series.head(12), 10);
    EXPECT_NEAR(series.head(12.3), 12 - 2 * std::exp(-1.0), 1e-9) << "63 % of the step within tau";
    EXPECT_LT(series.head(13), 12);
    series.settle();
    EXPECT_EQ(series.head(13), 12);
    EXPECT_EQ(series.dataStamp(), 2);
}

// The moment the gliding head reaches a time, for the chart to wake then:
// the head at that moment is that time.
TEST(TrafficStackedSeriesTest, TheHeadReachesATimeWhenItsGlideSaysSo) {
    TrafficStackedSeries series(0.3);
    series.ingest({rate("a", 100)}, 10, 300);
    series.ingest({rate("a", 200)}, 12, 300);  // gliding from 10 to 12 from t = 12
    struct Case {
        double t;
        std::optional<double> at;
    };
    const Case cases[] = {
        {10.5, 12 + 0.3 * std::log(2 / 1.5)},
        {11.9, 12 + 0.3 * std::log(2 / 0.1)},
        {10, 12},    // where the glide starts: at the sample
        {9, 12},
        {12, std::nullopt},  // the newest is never reached, only neared
        {13, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto at = series.headReaches(c.t);
        ASSERT_EQ(at.has_value(), c.at.has_value()) << c.t;
        if (!at) continue;
        EXPECT_NEAR(*at, *c.at, 1e-9) << c.t;
        if (c.t > 10) {
            EXPECT_NEAR(series.head(*at), c.t, 1e-9) << c.t;
        }
    }
    series.settle();
    EXPECT_EQ(series.headReaches(11), std::nullopt) << "a settled head goes nowhere";
}

TEST(TrafficStackedSeriesTest, SamplesOlderThanTheWindowGoAndLongRunsAreThinned) {
    TrafficStackedSeries series;
    for (int i = 0; i < 10; ++i) series.ingest({rate("a", i)}, i * 2.0, 10);
    // Kept: t >= 18 - 10 - 4.
    EXPECT_EQ(series.samples().front().t, 4);
    // After a long gap only the new sample stays.
    series.ingest({rate("a", 1)}, 100, 10);
    EXPECT_EQ(series.samples().size(), 1u);

    std::vector<TrafficStackedSeries::Sample> many(1201);
    for (std::size_t i = 0; i < many.size(); ++i) many[i].t = static_cast<double>(i);
    const auto thinned = TrafficStackedSeries::thin(many, 600);
    EXPECT_EQ(thinned.size(), 401u) << "every third from the oldest, the newest among them";
    EXPECT_EQ(thinned[1].t, 3);
    EXPECT_EQ(thinned.back().t, 1200);
    EXPECT_EQ(TrafficStackedSeries::thin(std::vector<TrafficStackedSeries::Sample>(1200), 600).size(), 1200u);
}

TEST(TrafficStackedSeriesTest, SeedingAlignsTheNewestHistoriesTwoSecondsApart) {
    TrafficStackedSeries series;
    series.seed({"a", "b", "c"}, {{"a", {1, 2, 3, 4}}, {"b", {7, 8, 9}}, {"c", {5}}}, 100);
    const auto& samples = series.samples();
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_EQ(samples[0].t, 96);
    EXPECT_EQ(samples[2].t, 100);
    EXPECT_EQ(samples[0].rates, (std::map<std::string, double>{{"a", 2}, {"b", 7}}))
        << "cut to the shortest; c's single value left out";
    EXPECT_TRUE(series.settled());
    TrafficStackedSeries none;
    none.seed({"c"}, {{"c", {5}}}, 100);
    EXPECT_TRUE(none.samples().empty());
}

TEST(TrafficStackedSeriesTest, BandsStackFromTheFirstAppAndTheTallestTouchesTheTop) {
    TrafficStackedSeries series;
    const std::vector<std::string> apps{"a", "b"};
    EXPECT_TRUE(series.bands(apps, 300, 100, 50, 0, true).empty());
    series.ingest({rate("a", 100), rate("b", 300)}, 10, 300);
    EXPECT_TRUE(series.bands(apps, 300, 100, 50, 10, true).empty()) << "one sample draws nothing";
    series.ingest({rate("a", 200), rate("b", 200), rate("z", 5000)}, 12, 300);
    series.settle();
    EXPECT_EQ(series.peak(apps), 400) << "apps not charted do not scale the chart";
    const auto bands = series.bands(apps, 300, 100, 50, 12, true);
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].appID, "b") << "the top band is painted first";
    EXPECT_DOUBLE_EQ(lastCurveY(bands[0].outline), 1) << "the whole stack reaches the top";
    EXPECT_DOUBLE_EQ(lastCurveY(bands[1].outline), 50 - 48 * 0.5 - 1);
    EXPECT_TRUE(series.bands({}, 300, 100, 50, 12, true).empty());

    TrafficStackedSeries quiet;
    quiet.ingest({rate("a", 0)}, 1, 300);
    quiet.ingest({rate("a", 0.5)}, 3, 300);
    EXPECT_EQ(quiet.peak({"a"}), 1) << "below 1 B/s the scale stays at 1";
}

TEST(TrafficTextsTest, RatesPortsAndTheChartsSpokenValue) {
    auto digits = [](std::string text) {
        std::erase_if(text, [](char c) { return (c < '0' || c > '9') && c != '.'; });
        return text;
    };
    const std::vector<std::tuple<double, std::string, std::string>> rates{
        {1024, "1", "kB/s"}, {1572864, "1.6", "MB/s"}, {999.9, "999", "bytes/s"}, {1536, "2", "kB/s"}, {0, "0", "bytes/s"}};
    for (const auto& [value, number, unit] : rates) {
        const LiveRate shown = liveRate(value);
        EXPECT_EQ(digits(shown.number), number) << value;
        EXPECT_EQ(shown.unit, unit) << value;
    }
    EXPECT_EQ(hostPortText("[fe80::1]:443"), ":443");
    EXPECT_EQ(hostPortText("192.0.2.7:8080"), ":8080");
    EXPECT_EQ(hostPortText("justahost"), "justahost");
    EXPECT_EQ(hostPortText("2001:db8::7"), ":7");

    EXPECT_EQ(chartSpokenValue({}, NetRange::fiveMin), "Collecting traffic");
    const std::vector<NetBucket> series{{0, 2, 10, 10}, {2, 2, 1572864.0 * 2, 35000.0 * 2}};
    EXPECT_EQ(chartSpokenValue(series, NetRange::fiveMin), "Down 1.6M, up 35K, last 5 min");
    EXPECT_EQ(chartSpokenValue({{0, 0, 100, 100}}, NetRange::hour), "Down 0, up 0, last 1 hour");
}

TEST(TrafficTextsTest, TrafficColoursHashTheIdStably) {
    EXPECT_EQ(trafficColorIndex(""), 5u) << "5381 % 6";
    EXPECT_EQ(trafficColorIndex("/usr/bin/curl"), trafficColorIndex("/usr/bin/curl"));
    // h × 33 + byte over "a": 5381 × 33 + 97 = 177670, and 177670 % 6 = 4.
    EXPECT_EQ(trafficColorIndex("a"), 4u);
    std::set<std::size_t> seen;
    for (int i = 0; i < 60; ++i) seen.insert(trafficColorIndex("/app/" + std::to_string(i)));
    EXPECT_EQ(seen.size(), 6u) << "every colour is used";
}

NetworkSocket socket(std::int32_t pid, std::string name, int port, NetworkState state,
                     std::optional<SpawnerKind> kind = std::nullopt, std::string address = "") {
    NetworkSocket s;
    s.pid = pid;
    s.processName = std::move(name);
    s.port = port;
    s.state = state;
    s.spawnerKind = kind;
    s.address = address.empty() ? "*:" + std::to_string(port) : address;
    s.id = std::to_string(pid) + ":" + s.address + ":" + std::string(rawValue(state));
    return s;
}

TEST(SocketGroupsTest, ListenersSplitByTheDeveloperRuleAndConnectionsSortByName) {
    const std::vector<NetworkSocket> sockets{
        socket(1, "postgres", 5432, NetworkState::listening, SpawnerKind::editor),
        socket(2, "node", 3000, NetworkState::listening, SpawnerKind::container),
        socket(3, "node", 3001, NetworkState::listening),
        socket(3, "node", 3001, NetworkState::listening),  // IPv4 and IPv6 alike
        socket(4, "B", 443, NetworkState::established, std::nullopt, "a->b:443"),
        socket(4, "B", 80, NetworkState::established, std::nullopt, "a->b:80"),
        socket(5, "A", 8080, NetworkState::established, std::nullopt, "a->b:8080"),
        socket(6, "a", 1, NetworkState::established, std::nullopt, "a->b:1"),
    };
    const SocketGroups groups = SocketGroups::of(sockets);
    ASSERT_EQ(groups.devListening.size(), 1u);
    EXPECT_EQ(groups.devListening[0].port, 3001);
    std::vector<int> system;
    for (const auto& s : groups.systemListening) system.push_back(s.port);
    EXPECT_EQ(system, (std::vector<int>{3000, 5432}));
    std::vector<std::string> active;
    for (const auto& s : groups.active) active.push_back(s.processName + std::to_string(s.port));
    EXPECT_EQ(active, (std::vector<std::string>{"A8080", "B80", "B443", "a1"}));

    std::vector<AppBandwidth> four(4);
    EXPECT_EQ(networkSubtitle(four, SocketGroups::of({})), "4 active apps · 0 listening · live");
    EXPECT_EQ(networkSubtitle(four, groups), "4 active apps · 3 listening · 4 connections · live");
    std::vector<AppBandwidth> one(1);
    EXPECT_EQ(networkSubtitle(one, SocketGroups::of({sockets.back()})), "1 active app · 0 listening · 1 connection · live");
}

}  // namespace
}  // namespace trafficChartAndTextsTest
}  // namespace vantry
