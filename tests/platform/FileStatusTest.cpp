/*
 * Checks that a missing birth time, whether unreported or given as exactly second 0 and nanosecond
 * 0, comes out as no creation time instead of as 1970.
 */
#include "platform/FileStatus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace vantry {
namespace fileStatusTest {

TEST(FileStatusTest, AnEpochBirthTimeIsNoBirthTime) {
    struct Case {
        bool reported;
        std::int64_t seconds;
        std::uint32_t nanoseconds;
        std::optional<std::int64_t> wantSeconds;
    };
    const Case cases[] = {
        {false, 1'700'000'000, 0, std::nullopt},  // the file system keeps none
        {true, 0, 0, std::nullopt},               // kept none, said the epoch
        {true, 0, 500, 0},                        // a real instant just after it
        {true, 1'700'000'000, 250'000'000, 1'700'000'000},
    };
    for (const auto& c : cases) {
        auto born = FileStatus::birthTime(c.reported, c.seconds, c.nanoseconds);
        ASSERT_EQ(born.has_value(), c.wantSeconds.has_value()) << c.seconds << "." << c.nanoseconds;
        if (born) {
            // The cast drops the fraction: 500 nanoseconds after the epoch compares as 0 seconds.
            EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(born->time_since_epoch()).count(),
                      *c.wantSeconds);
        }
    }
}

TEST(FileStatusTest, ANewFileIsNeverSaidToBeBornAtTheEpoch) {
    // The process id keeps test runs side by side from sharing a file.
    auto path = std::filesystem::temp_directory_path() / ("vantry-born-" + std::to_string(::getpid()));
    // The unnamed stream closes at the end of this statement, so the file is complete before it is
    // read.
    std::ofstream(path) << "x";
    auto status = FileStatus::read(path.string());
    // Removed ahead of the assertions, so a failure leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(status.has_value());
    if (status->created) {
        EXPECT_GT(status->created->time_since_epoch().count(), 0);
    }
}

}  // namespace fileStatusTest
}  // namespace vantry
