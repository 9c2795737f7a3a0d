#include "network/NetworkHistoryStore.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace vantry {
namespace networkHistoryStoreTest {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

Date utc(int y, unsigned m, unsigned d, int hh = 0, int mm = 0, int ss = 0) {
    return time_point_cast<Date::duration>(sys_days{year{y} / month{m} / day{d}} + hours{hh} + minutes{mm} +
                                           seconds{ss});
}

// One app row as a usage tick gives it: its cumulative bytes, of which
// `localDown` and `localUp` stayed on this computer.
AppBandwidth appMoving(std::string id, std::string name, std::uint64_t down, std::uint64_t up = 0,
                 std::optional<std::string> bundle = std::nullopt, std::uint64_t localDown = 0,
                 std::uint64_t localUp = 0) {
    AppBandwidth a;
    a.id = std::move(id);
    a.name = std::move(name);
    a.bundlePath = std::move(bundle);
    a.totalDownBytes = down;
    a.totalUpBytes = up;
    a.localDownBytes = localDown;
    a.localUpBytes = localUp;
    return a;
}

std::string readAll(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The writer works on its own thread: waits until it has finished `count` saves.
void waitForSaves(const NetworkHistoryStore& store, std::uint64_t count) {
    const auto until = steady_clock::now() + 5s;
    while (store.savesDone() < count && steady_clock::now() < until) std::this_thread::sleep_for(1ms);
}

class NetworkHistoryStoreTest : public ::testing::Test {
protected:
    std::string path() const { return folder / "Vantry/network-history.json"; }
    test::TempFolder folder;
};

TEST_F(NetworkHistoryStoreTest, DayNumbersCountUTCDaysFrom2001) {
    EXPECT_EQ(dayNumber(secondsSinceReferenceDate(utc(2026, 12, 16, 0, 0, 1))), 9480);
    EXPECT_EQ(dayNumber(secondsSinceReferenceDate(utc(2026, 12, 16, 23, 59, 59))), 9480);
    EXPECT_EQ(dayNumber(secondsSinceReferenceDate(utc(2026, 12, 17))), 9481);
    EXPECT_EQ(dayNumber(secondsSinceReferenceDate(utc(2001, 1, 1, 12))), 0);
}

TEST_F(NetworkHistoryStoreTest, MachineSamplesBecomeBytesOverTheTimeSinceThePreviousOne) {
    NetworkHistoryStore store(path());
    const Date t0 = utc(2026, 12, 16, 10, 0, 59);
    store.recordGlobal(t0, 1000, 1000);
    EXPECT_TRUE(store.liveSeries().empty()) << "the first sample only starts the clock";
    store.recordGlobal(t0 + 2s, -5, 100);  // 10:01:01
    const auto live = store.liveSeries();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0], (NetBucket{secondsSinceReferenceDate(t0), 2, 0, 200}));
    const auto minute = store.minuteSeries();
    ASSERT_EQ(minute.size(), 1u);
    EXPECT_EQ(minute[0].start, secondsSinceReferenceDate(utc(2026, 12, 16, 10, 1))) << "credited to 10:01";
    EXPECT_EQ(minute[0].seconds, 2);
    ASSERT_EQ(store.hourSeries().size(), 1u);
    EXPECT_EQ(store.hourSeries()[0].start, secondsSinceReferenceDate(utc(2026, 12, 16, 10)));

    // 31 s later: a gap, only a new reference; 2 s after that counts again.
    store.recordGlobal(t0 + 33s, 1e9, 1e9);
    EXPECT_EQ(store.liveSeries().size(), 1u);
    store.recordGlobal(t0 + 35s, std::nan(""), 50);
    ASSERT_EQ(store.liveSeries().size(), 2u);
    EXPECT_EQ(store.liveSeries()[1], (NetBucket{secondsSinceReferenceDate(t0 + 33s), 2, 0, 100}));
    // The clock going back is a gap too.
    store.recordGlobal(t0 + 30s, 10, 10);
    EXPECT_EQ(store.liveSeries().size(), 2u);
}

TEST_F(NetworkHistoryStoreTest, SeriesAreBoundedAndAnsweredFromTheRangesCutoff) {
    NetworkHistoryStore store(path());
    const Date start = utc(2026, 12, 16, 0, 0, 30);
    // A sample every 20 s for 1,520 minutes.
    Date at = start;
    for (int i = 0; i <= 1520 * 3; ++i, at += 20s) store.recordGlobal(at, 10, 0);
    const auto minute = store.minuteSeries();
    EXPECT_EQ(minute.size(), 1500u);
    EXPECT_EQ(minute.back().start, std::floor(secondsSinceReferenceDate(at - 20s) / 60) * 60);
    // Live keeps 15 minutes, five of which the 5-minute range reads.
    const Date now = at - 20s;
    EXPECT_LE(store.liveSeries().size(), 46u);
    const auto fiveMin = store.series(NetRange::fiveMin, now);
    ASSERT_FALSE(fiveMin.empty());
    EXPECT_GE(fiveMin.front().start, secondsSinceReferenceDate(now - 300s));
    EXPECT_LT(fiveMin.front().start - 20, secondsSinceReferenceDate(now - 300s));
    const auto hour = store.series(NetRange::hour, now);
    EXPECT_GE(hour.size(), 60u);
    EXPECT_LE(hour.size(), 61u);
    EXPECT_GE(hour.front().start, secondsSinceReferenceDate(now - 3600s));
    EXPECT_EQ(store.series(NetRange::week, now), store.hourSeries());
}

TEST_F(NetworkHistoryStoreTest, AppSamplesAddUpPerDayUnderTheirKeys) {
    NetworkHistoryStore store(path());
    const Date t0 = utc(2026, 12, 16, 12);
    store.recordApps({appMoving("/bin/a", "a", 100)}, t0);
    store.recordApps({appMoving("/bin/a", "a", 500, 50), appMoving("/bin/idle", "idle", 0, 0), appMoving("", "x", 1),
                      appMoving("pid:77", "x", 2), appMoving("/bin/p", " pid  812 ", 3),
                      appMoving("/Applications/Ed.app", "Ed", 10, 0, "/Applications/Ed.app")},
                     t0 + 2s);
    store.recordApps({appMoving("/bin/a", "a renamed", 600, 50)}, t0 + 4s);
    const auto days = store.appDays();
    ASSERT_TRUE(days.contains("9480"));
    const auto& today = days.at("9480");
    EXPECT_EQ(today.size(), 3u) << "a, Ed and everything else; the idle app left no entry";
    EXPECT_EQ(today.at("/bin/a"), (AppDayEntry{"a renamed", std::nullopt, 500, 50}));
    EXPECT_EQ(today.at("unidentified"), (AppDayEntry{"Everything else", std::nullopt, 6, 0}));
    EXPECT_EQ(today.at("/Applications/Ed.app").bundlePath, "/Applications/Ed.app");
}

TEST_F(NetworkHistoryStoreTest, AnAppsDayCountsWhatItsCountersGrewBy) {
    const Date t0 = utc(2026, 12, 16, 12);
    struct Tick {
        std::chrono::seconds at;
        std::vector<AppBandwidth> apps;
    };
    struct Case {
        const char* what;
        std::vector<Tick> ticks;
        std::optional<AppDayEntry> curl;  // nothing: no entry
    };
    const std::string curl = "/usr/bin/curl";
    const std::vector<Case> cases{
        {"the first tick only sets where counting starts", {{0s, {appMoving(curl, "curl", 5000)}}}, std::nullopt},
        {"a transfer's first interval counts, whatever its rate",
         {{0s, {}}, {2s, {appMoving(curl, "curl", 200'000'000, 1000)}}},
         AppDayEntry{"curl", std::nullopt, 200'000'000, 1000}},
        {"growth between ticks, every tick",
         {{0s, {appMoving(curl, "curl", 100)}}, {2s, {appMoving(curl, "curl", 400)}}, {4s, {appMoving(curl, "curl", 1000)}}},
         AppDayEntry{"curl", std::nullopt, 900, 0}},
        {"a counter that went back credits nothing and counts on from there",
         {{0s, {appMoving(curl, "curl", 900)}}, {2s, {appMoving(curl, "curl", 300)}}, {4s, {appMoving(curl, "curl", 700)}}},
         AppDayEntry{"curl", std::nullopt, 400, 0}},
        {"an app gone for a tick counts its bytes from zero when it is back",
         {{0s, {appMoving(curl, "curl", 100)}}, {2s, {}}, {4s, {appMoving(curl, "curl", 250)}}},
         AppDayEntry{"curl", std::nullopt, 250, 0}},
        {"a gap longer than 30 s sets a new start",
         {{0s, {appMoving(curl, "curl", 100)}}, {60s, {appMoving(curl, "curl", 5000)}}, {62s, {appMoving(curl, "curl", 5100)}}},
         AppDayEntry{"curl", std::nullopt, 100, 0}},
        {"local bytes kept apart, never more than the bytes",
         {{0s, {appMoving(curl, "curl", 100, 10, std::nullopt, 100, 10)}},
          {2s, {appMoving(curl, "curl", 1100, 30, std::nullopt, 600, 30)}}},
         AppDayEntry{"curl", std::nullopt, 1000, 20, 500, 20}},
    };
    for (const Case& c : cases) {
        NetworkHistoryStore store(path());
        for (const Tick& tick : c.ticks) store.recordApps(tick.apps, t0 + tick.at);
        const auto days = store.appDays();
        const auto day = days.find("9480");
        const bool found = day != days.end() && day->second.contains(curl);
        ASSERT_EQ(found, c.curl.has_value()) << c.what;
        if (found) {
            EXPECT_EQ(day->second.at(curl), *c.curl) << c.what;
        }
        std::filesystem::remove(path());
    }
}

TEST_F(NetworkHistoryStoreTest, ADayOfMoreThan200AppsKeeps199AndFoldsTheRest) {
    struct Case {
        const char* name;
        bool unidentifiedAmongTop;
        std::size_t entries;
    };
    for (const Case& c : {Case{"no unidentified", false, 200}, Case{"unidentified among the largest", true, 199}}) {
        NetworkHistoryStore store(path());
        std::vector<AppBandwidth> apps;
        for (int i = 0; i < 250; ++i) apps.push_back(appMoving("/bin/app" + std::to_string(i), "app", 1000 - i));
        if (c.unidentifiedAmongTop) apps.push_back(appMoving("unidentified", "Everything else", 5000));
        const Date t0 = utc(2026, 12, 16, 12);
        store.recordApps({}, t0);
        store.recordApps(apps, t0 + 1s);
        const auto today = store.appDays().at("9480");
        EXPECT_EQ(today.size(), c.entries) << c.name;
        double all = 0;
        for (const auto& a : apps) all += static_cast<double>(a.totalDownBytes);
        double kept = 0;
        for (const auto& [key, entry] : today) kept += entry.down;
        EXPECT_DOUBLE_EQ(kept, all) << c.name << ": no byte is lost";
        // The smallest fold into "unidentified": 801 … 751 down, or 802 … 751
        // with the unidentified bytes when those were among the largest.
        const double folded = c.unidentifiedAmongTop ? 5000 + (802 + 751) * 52 / 2.0 : (801 + 751) * 51 / 2.0;
        EXPECT_DOUBLE_EQ(today.at("unidentified").down, folded) << c.name;
        EXPECT_TRUE(today.contains("/bin/app0")) << c.name;
        EXPECT_FALSE(today.contains("/bin/app249")) << c.name;
    }
}

TEST_F(NetworkHistoryStoreTest, OldDaysGoAndTotalsReadTheRangesDays) {
    test::TempFolder seed;
    const std::string file = seed.write(
        "network-history.json",
        R"({"hour":[],"appDays":{"9300":{"/bin/old":{"name":"old","down":1,"up":1}},)"
        R"("9390":{"/bin/kept":{"name":"kept","down":2,"up":2}},"soon":{"/bin/x":{"name":"x","down":3,"up":3}},)"
        R"("9479":{"/bin/a":{"name":"a","down":100,"up":0},"/bin/b":{"name":"b","down":5,"up":0}},)"
        R"("9480":{"/bin/b":{"name":"b","down":300,"up":0}}}})");
    NetworkHistoryStore store(file);
    // Totals: at 00:02 UTC the 5-minute range reaches yesterday; at noon it does not.
    const auto early = store.appTotals(NetRange::fiveMin, utc(2026, 12, 16, 0, 2));
    ASSERT_EQ(early.size(), 2u);
    EXPECT_EQ(early[0], (AppUsageTotal{"/bin/b", "b", std::nullopt, 305, 0}));
    EXPECT_EQ(early[1].id, "/bin/a");
    const auto noon = store.appTotals(NetRange::fiveMin, utc(2026, 12, 16, 12));
    ASSERT_EQ(noon.size(), 1u);
    EXPECT_EQ(noon[0].downBytes, 300);
    EXPECT_EQ(store.appTotals(NetRange::day, utc(2026, 12, 16, 12)).size(), 2u) << "24 hours: today and yesterday";

    const Date t0 = utc(2026, 12, 16, 12);
    store.recordApps({}, t0);
    store.recordApps({}, t0 + 1s);
    const auto days = store.appDays();
    std::vector<std::string> keys;
    for (const auto& [key, apps] : days) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"9390", "9479", "9480"})) << "9300 and a key that is no number go";
}

TEST_F(NetworkHistoryStoreTest, TheFileIsWrittenAtTheFirstRecordedSampleAndReadBackWhole) {
    {
        NetworkHistoryStore store(path());
        EXPECT_FALSE(std::filesystem::exists(path()));
        const Date t0 = utc(2026, 12, 16, 12);
        store.recordApps({}, t0);
        store.recordApps({appMoving("/bin/a", "a", 1, 3, std::nullopt, 1, 0), appMoving("/x.app", "X", 1, 0, "/x.app")}, t0 + 2s);
        store.recordGlobal(t0, 1, 1);
        store.recordGlobal(t0 + 2s, 1.0 / 3, 2);
        waitForSaves(store, 1);
        ASSERT_TRUE(std::filesystem::exists(path()));
        const std::string text = readAll(path());
        EXPECT_EQ(text.find('\n'), std::string::npos) << "compact";
        EXPECT_EQ(text.find("\"bundlePath\":null"), std::string::npos) << "no key when there is no bundle";
        struct stat info {};
        ASSERT_EQ(::stat(path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        ASSERT_EQ(::stat((folder / "Vantry").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    NetworkHistoryStore reloaded(path());
    ASSERT_EQ(reloaded.hourSeries().size(), 1u);
    EXPECT_EQ(reloaded.hourSeries()[0].downBytes, 1.0 / 3 * 2) << "doubles read back exactly";
    const auto today = reloaded.appDays().at("9480");
    EXPECT_EQ(today.at("/bin/a"), (AppDayEntry{"a", std::nullopt, 1, 3, 1, 0})) << "local bytes read back";
    EXPECT_EQ(today.at("/x.app").bundlePath, "/x.app");
    EXPECT_FALSE(reloaded.dirty());
    EXPECT_TRUE(reloaded.liveSeries().empty()) << "live and minute series are not kept";
}

TEST_F(NetworkHistoryStoreTest, FilesOfAnotherShapeAreSetAsideAndNeverOverwritten) {
    for (const char* text : {"not json", R"({"appDays":{}})", R"({"hour":[{"start":"2026-12-16T10:00:00Z",)"
                                                               R"("seconds":1,"downBytes":1,"upBytes":1}],"appDays":{}})",
                             R"({"hour":[],"appDays":{"9480":{"/a":{"name":"a","down":"1","up":1}}}})"}) {
        test::TempFolder place;
        const std::string file = place.write("network-history.json", text);
        {
            NetworkHistoryStore store(file);
            EXPECT_TRUE(store.hourSeries().empty()) << text;
            EXPECT_TRUE(store.appDays().empty()) << text;
            const Date t0 = utc(2026, 12, 16, 12);
            store.recordGlobal(t0, 1, 1);
            store.recordGlobal(t0 + 2s, 1, 1);
            store.flush();
        }
        std::vector<std::string> aside;
        for (const auto& entry : std::filesystem::directory_iterator(place.path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("network-history.json.corrupt-")) aside.push_back(entry.path().string());
        }
        ASSERT_EQ(aside.size(), 1u) << text;
        EXPECT_EQ(readAll(aside[0]), text);
        EXPECT_TRUE(NetworkHistoryFile::decode(readAll(file))) << "the new history stands beside it";
    }
}

TEST_F(NetworkHistoryStoreTest, LoadingFoldsUnidentifiedEntriesAndMarksTheStoreForRewrite) {
    test::TempFolder place;
    const std::string file = place.write(
        "network-history.json",
        R"({"hour":[],"unknown":1,"appDays":{"9480":{"pid:1":{"name":"a","down":1,"up":2},)"
        R"("pid:2":{"name":"b","down":3,"up":4},"/bin/w":{"name":"pid 812","down":5,"up":6},)"
        R"("/bin/k":{"name":"k","bundlePath":null,"down":7,"up":8}}}})");
    NetworkHistoryStore store(file, "Tout le reste");
    const auto today = store.appDays().at("9480");
    EXPECT_EQ(today.size(), 2u);
    EXPECT_EQ(today.at("unidentified"), (AppDayEntry{"Tout le reste", std::nullopt, 9, 12}));
    EXPECT_EQ(today.at("/bin/k"), (AppDayEntry{"k", std::nullopt, 7, 8}));
    EXPECT_TRUE(store.dirty());
}

TEST_F(NetworkHistoryStoreTest, MoreHoursThanKeptStayUntilTheNextNewHour) {
    test::TempFolder place;
    std::string hours;
    const double first = secondsSinceReferenceDate(utc(2026, 9, 1));
    for (int i = 0; i < 2410; ++i) {
        if (i) hours += ",";
        // Whole seconds: std::to_string of a double writes the process locale's comma under de_DE.
        hours += R"({"start":)" + std::to_string(static_cast<long long>(first) + 3600LL * i) +
                 R"(,"seconds":1,"downBytes":1,"upBytes":1})";
    }
    const std::string file = place.write("network-history.json", R"({"hour":[)" + hours + R"(],"appDays":{}})");
    NetworkHistoryStore store(file);
    EXPECT_EQ(store.hourSeries().size(), 2410u);
    const Date later = utc(2027, 1, 1);
    store.recordGlobal(later, 1, 1);
    store.recordGlobal(later + 2s, 1, 1);
    EXPECT_EQ(store.hourSeries().size(), 2400u);
}

TEST_F(NetworkHistoryStoreTest, SavesComeAtMostEvery120SecondsAndFlushWritesOnlyChanges) {
    NetworkHistoryStore store(path());
    const Date t0 = utc(2026, 12, 16, 12);
    store.recordGlobal(t0, 1, 1);
    Date at = t0;
    for (int i = 0; i < 59; ++i) store.recordGlobal(at += 2s, 1, 1);  // 118 s of samples
    store.flush();
    EXPECT_EQ(store.savesDone(), 2u) << "the first recorded sample's save, then the flush";
    store.flush();
    EXPECT_EQ(store.savesDone(), 2u) << "nothing changed since";
    store.recordGlobal(at += 2s, 1, 1);
    store.recordGlobal(at += 2s, 1, 1);  // 120 s after the first save: another
    store.flush();
    waitForSaves(store, 3);
    EXPECT_EQ(store.savesDone(), 3u) << "the periodic save left nothing for the flush";
    store.recordApps({}, at);
    store.recordApps({appMoving("/bin/z", "z", 9)}, at + 1s);
    store.flush();
    EXPECT_EQ(store.savesDone(), 4u);
    const auto written = NetworkHistoryFile::decode(readAll(path()));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->hour, store.hourSeries()) << "the newest snapshot is the one on disk";
    EXPECT_EQ(written->appDays, store.appDays());
}

}  // namespace
}  // namespace networkHistoryStoreTest
}  // namespace vantry
