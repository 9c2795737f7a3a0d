#include "overview/BenchReading.h"
#include "overview/OverviewTestCalendar.h"

#include <gtest/gtest.h>

namespace vantry {
namespace benchReadingTest {
namespace {

constexpr std::int64_t kGiB = 1'073'741'824;
constexpr std::int64_t kDisk = 1'000'000'000'000;

TEST(BenchReading, PhotosShareThresholds) {
    test::LocaleScope locale{"en_US"};
    struct Case {
        std::int64_t bytes;
        std::optional<std::string> headline;
    };
    for (const auto& c : std::vector<Case>{{19'900'000'000, std::nullopt},
                                           {20'000'000'000, "Photos take up a little room"},
                                           {100'000'000'000, "Photos take up real room"},
                                           {250'000'000'000, "A lot of this computer is photos"},
                                           {500'000'000'000, "More than half is photos"}}) {
        const auto reading = BenchReading::photos(c.bytes, kDisk, 100'000'000'000);
        EXPECT_EQ(reading ? std::optional(reading->headline) : std::nullopt, c.headline) << c.bytes;
    }
    const auto huge = BenchReading::photos(2 * kDisk, kDisk, 10);
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->share, 1.0);
    EXPECT_EQ(huge->shares, (std::vector<double>{double(kDisk), 0, 0}));
    EXPECT_FALSE(BenchReading::photos(std::nullopt, kDisk, 0));
    EXPECT_FALSE(BenchReading::photos(5, 0, 0));
}

TEST(BenchReading, TrashThresholdsAndCounts) {
    test::LocaleScope locale{"en_US"};
    EXPECT_FALSE(BenchReading::trash(BenchFolder{kGiB - 1, 3}));
    EXPECT_FALSE(BenchReading::trash(std::nullopt));
    const auto worth = BenchReading::trash(BenchFolder{kGiB, 1});
    ASSERT_TRUE(worth);
    EXPECT_EQ(worth->headline, "Worth emptying the Trash");
    EXPECT_EQ(worth->detail, "1.07 GB in 1 item you already deleted, waiting to be emptied");
    EXPECT_TRUE(worth->isAction);
    const auto lot = BenchReading::trash(BenchFolder{10 * kGiB, 1200});
    EXPECT_EQ(lot->headline, "The Trash is holding a lot");
    EXPECT_EQ(lot->detail, "10.74 GB in 1,200 items you already deleted, waiting to be emptied");
}

TEST(BenchReading, DownloadsOldAndRecent) {
    test::LocaleScope locale{"en_US"};
    struct Case {
        std::int64_t bytes;
        std::optional<std::int64_t> untouched;
        const char* headline;
        std::optional<double> share;
    };
    for (const auto& c : std::vector<Case>{{4 * kGiB, kGiB - 1, "Downloads take up room", (kGiB - 1) / (4.0 * kGiB)},
                                           {2 * kGiB, 3 * kGiB, "Most downloads are old", 1.0},
                                           {2 * kGiB, kGiB, "Most downloads are old", 0.5},
                                           {3 * kGiB, kGiB, "Old downloads are adding up", 1 / 3.0},
                                           {3 * kGiB, std::nullopt, "Downloads take up room", std::nullopt}}) {
        const auto reading = BenchReading::downloads(BenchFolder{c.bytes, 2, c.untouched, std::nullopt, {}});
        ASSERT_TRUE(reading);
        EXPECT_EQ(reading->headline, c.headline) << c.bytes;
        EXPECT_EQ(reading->share, c.share) << c.headline;
        EXPECT_EQ(reading->shares.size(), c.untouched ? 2u : 0u);
    }
    EXPECT_EQ(BenchReading::downloads(BenchFolder{kGiB, 1, kGiB, 1, {}})->detail,
              "1.07 GB in 1 item, 1.07 GB of it untouched for three months");
    EXPECT_FALSE(BenchReading::downloads(BenchFolder{kGiB - 1, 1}));
}

}  // namespace
}  // namespace benchReadingTest
}  // namespace vantry
