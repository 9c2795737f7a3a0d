#include "platform/Log.h"
#include "platform/PreferenceDomain.h"
#include "system/StorageHistory.h"
#include "system/Usual.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unicode/calendar.h>
#include <unicode/timezone.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace vantry {
namespace storageHistoryTest {
namespace {

using namespace std::chrono;

// A fresh defaults domain and a calendar whose days are Berlin's.
struct HistoryBench {
    std::shared_ptr<PreferenceDomain> defaults;
    std::unique_ptr<icu::Calendar> calendar;

    explicit HistoryBench(const std::string& name) : defaults(PreferenceDomain::named("com.dunmarrow.vantry.tests." + name)) {
        defaults->removeAll();
        UErrorCode status = U_ZERO_ERROR;
        calendar.reset(icu::Calendar::createInstance(icu::TimeZone::createTimeZone("Europe/Berlin"),
                                                     icu::Locale::getUS(), status));
    }

    std::vector<StorageSample> record(std::optional<std::int64_t> bytes, Date at) {
        return StorageHistory::record(bytes, at, *defaults, *calendar);
    }
    void store(const std::string& bytes) {
        defaults->set(StorageHistory::kKey, PropertyValue::Data(bytes.begin(), bytes.end()));
    }
    std::string stored(const char* key) const {
        auto value = defaults->object(key);
        if (!value || !value->asData()) return {};
        return std::string(value->asData()->begin(), value->asData()->end());
    }
};

// 10:00 in Berlin (summer time) on 7 April 2025.
const Date kMorning = sys_days{year{2025} / April / 7} + hours{8};

TEST(StorageHistoryTest, OneSampleADayRefreshedAtMostHourly) {
    HistoryBench bench("storage-daily");
    auto first = bench.record(1000, kMorning);
    EXPECT_EQ(first, (std::vector<StorageSample>{{kMorning, 1000}}));
    EXPECT_EQ(nlohmann::json::parse(bench.stored(StorageHistory::kKey)),
              nlohmann::json::parse(R"([{"at":"2025-04-07T08:00:00Z","freeBytes":1000}])"));

    // Twenty minutes later: unchanged, nothing written.
    const std::string before = bench.stored(StorageHistory::kKey);
    EXPECT_EQ(bench.record(900, kMorning + minutes{20}), first);
    EXPECT_EQ(bench.stored(StorageHistory::kKey), before);

    // Two hours later the day's sample is replaced.
    auto replaced = bench.record(800, kMorning + hours{2});
    EXPECT_EQ(replaced, (std::vector<StorageSample>{{kMorning + hours{2}, 800}}));

    // Twenty minutes after a sample at 23:50 but past midnight: a new day.
    HistoryBench night("storage-midnight");
    const Date lateEvening = sys_days{year{2025} / April / 7} + hours{21} + minutes{50};
    night.record(500, lateEvening);
    auto twoDays = night.record(400, lateEvening + minutes{20});
    ASSERT_EQ(twoDays.size(), 2u);
    EXPECT_EQ(twoDays.back().freeBytes, 400);

    // An absent figure and an earlier reading leave the samples as they were.
    Log::clearRecent();
    EXPECT_EQ(night.record(std::nullopt, lateEvening + hours{3}), twoDays);
    bool skipped = false;
    for (const auto& record : Log::recent())
        skipped |= record.category == "disk" &&
                   record.message == "storage history: volume reported no POSIX free figure, sample skipped";
    EXPECT_TRUE(skipped);
    EXPECT_EQ(night.record(300, lateEvening - days{2}), twoDays);
}

TEST(StorageHistoryTest, FourHundredDaysAndSortedLoads) {
    HistoryBench bench("storage-capacity");
    std::vector<StorageSample> full;
    for (int day = 0; day < 400; ++day) full.push_back({kMorning - days{400 - day}, day});
    std::swap(full[10], full[20]);
    std::string bytes = nlohmann::json(full).dump();
    bench.store(bytes);
    auto loaded = StorageHistory::load(*bench.defaults);
    ASSERT_EQ(loaded.size(), 400u);
    EXPECT_TRUE(std::is_sorted(loaded.begin(), loaded.end(),
                               [](const StorageSample& a, const StorageSample& b) { return a.at < b.at; }));

    auto kept = bench.record(7, kMorning);
    ASSERT_EQ(kept.size(), 400u);
    EXPECT_EQ(kept.front().freeBytes, 1);
    EXPECT_EQ(kept.back(), (StorageSample{kMorning, 7}));
}

TEST(StorageHistoryTest, UndecodableBytesAreKeptOnceUnderTheBackupKey) {
    HistoryBench bench("storage-backup");
    bench.store(R"({"at":"2025-04-07T08:00:00Z","freeBytes":1})");
    Log::clearRecent();
    EXPECT_TRUE(StorageHistory::load(*bench.defaults).empty());
    EXPECT_EQ(bench.stored(StorageHistory::kBackupKey), R"({"at":"2025-04-07T08:00:00Z","freeBytes":1})");
    bool preserved = false;
    for (const auto& record : Log::recent())
        preserved |= record.message == "storage history bytes preserved under vantry.disk.storageHistory.backup";
    EXPECT_TRUE(preserved);

    bench.store("[{\"at\":\"2025-04-07T08:00:00Z\",\"freeBy");
    EXPECT_TRUE(StorageHistory::load(*bench.defaults).empty());
    EXPECT_EQ(bench.stored(StorageHistory::kBackupKey), R"({"at":"2025-04-07T08:00:00Z","freeBytes":1})");

    // The next reading writes a good history over the main key.
    EXPECT_EQ(bench.record(5, kMorning).size(), 1u);
    EXPECT_EQ(StorageHistory::load(*bench.defaults).size(), 1u);
}

TEST(StorageHistoryTest, AppendingADailySample) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> utc(
        icu::Calendar::createInstance(icu::TimeZone::createTimeZone("UTC"), icu::Locale::getUS(), status));
    const Date day = sys_days{year{2025} / April / 7};
    std::vector<StorageSample> history{{day - days{1}, 1}, {day + hours{1}, 2}};
    EXPECT_EQ(appendingDaily(StorageSample{day + hours{5}, 3}, history, 2, *utc),
              (std::vector<StorageSample>{{day - days{1}, 1}, {day + hours{5}, 3}}));
    EXPECT_EQ(appendingDaily(StorageSample{day + days{1}, 4}, history, 2, *utc),
              (std::vector<StorageSample>{{day + hours{1}, 2}, {day + days{1}, 4}}));
    EXPECT_EQ(appendingDaily(StorageSample{day, 5}, history, 2, *utc), history);
    EXPECT_EQ(appendingDaily(StorageSample{day, 5}, std::vector<StorageSample>{}, 2, *utc),
              (std::vector<StorageSample>{{day, 5}}));
    EXPECT_EQ(appendingDaily(StorageSample{day + hours{3}, 6}, history, 1, *utc),
              (std::vector<StorageSample>{{day + hours{3}, 6}}));
}

}  // namespace
}  // namespace storageHistoryTest
}  // namespace vantry
