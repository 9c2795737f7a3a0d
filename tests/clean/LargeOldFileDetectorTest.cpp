#include "CleanDetectorFixture.h"
#include "files/FilesTestSupport.h"

#include "clean/LargeOldFileDetector.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace vantry {
namespace largeOldFileDetectorTest {
namespace {

using enum CleanTarget;
using Paths = std::vector<std::string>;

class LargeOldFileDetectorTest : public test::CleanDetectorFixture {
protected:
    // The rule's minimum is compared with allocated bytes: small files on
    // disk stand in for big ones with a small minimum.
    static constexpr std::int64_t kMinimum = 20'000;

    LargeOldFileDetector detector(LargeOldFileDetector::LastOpenedLookup lookup = {}) {
        if (!lookup) {
            lookup = [this](const std::vector<std::string>& paths) {
                asked.push_back(paths);
                return readings;
            };
        }
        return LargeOldFileDetector(largeOldFiles, LargeOldFileRule{kMinimum, 365}, lookup);
    }

    std::string big(const std::string& relative, double days) { return file(relative, 64 * 1024, days); }

    std::map<std::string, LastOpened> readings;
    std::vector<std::vector<std::string>> asked;
};

TEST_F(LargeOldFileDetectorTest, SizeAndAgeRules) {
    auto year = big("Downloads/year.iso", 365);
    big("Downloads/almost.iso", 364);
    file("Downloads/small.iso", 4096, 900);
    auto opened = big("Documents/opened.mov", 400);
    auto openedLongAgo = big("Documents/long.mov", 400);
    big("Desktop/future.mov", -10);
    readings.insert_or_assign(opened, LastOpened::at(now - std::chrono::hours(24 * 10)));
    readings.insert_or_assign(openedLongAgo, LastOpened::at(now - std::chrono::hours(24 * 380)));
    readings.insert_or_assign(year, LastOpened::never());

    auto findings = detect(detector());
    EXPECT_EQ(relativePaths(findings), (Paths{"Downloads/year.iso", "Documents/long.mov"}));
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].evidence, CleanEvidence::staleFor(365));
    EXPECT_EQ(findings[1].evidence, CleanEvidence::staleFor(380));
    EXPECT_EQ(findings[0].bytes, test::allocated(year));
    EXPECT_EQ(findings[0].displayName, "year.iso");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].size(), 5u) << "only the big items are looked up";
}

TEST_F(LargeOldFileDetectorTest, DepthHiddenLinksAndPackages) {
    big("Documents/a/b/c/deep-enough.bin", 400);
    big("Documents/a/b/c/d/too-deep.bin", 400);
    big("Documents/.hidden/inside.bin", 400);
    big("Documents/.dotfile.bin", 400);
    big("Downloads/Archive.2019/part1.bin", 400);
    big("Downloads/Archive.2019/part2.bin", 400);
    date(home + "/Downloads/Archive.2019", 400);
    auto target = big("elsewhere/real.bin", 400);
    temp.symlink("home/Downloads/link.bin", target);

    auto findings = detect(detector());
    EXPECT_EQ(relativePaths(findings), (Paths{"Downloads/Archive.2019", "Documents/a/b/c/deep-enough.bin"}));
}

TEST_F(LargeOldFileDetectorTest, NothingBigNeverAsksTheIndex) {
    file("Downloads/small.txt", 100, 900);
    EXPECT_TRUE(detect(detector()).empty());
    EXPECT_TRUE(asked.empty());
}

TEST_F(LargeOldFileDetectorTest, ARootThatCannotBeListedFailsTheWholeDetection) {
    test::ScopedFilePermissionsEnforced enforced;
    big("Downloads/year.iso", 400);
    auto documents = folder("Documents");
    ::chmod(documents.c_str(), 0);
    auto result = detector().detect(context, {});
    ::chmod(documents.c_str(), 0755);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, CleanDetectorError::Kind::listingFailed);
}

TEST_F(LargeOldFileDetectorTest, TheStandardLookupReadsAccessTimes) {
    auto path = big("Downloads/read.iso", 400);
    // Read 20 days ago, written 400 days ago.
    test::setTimes(path, now - std::chrono::hours(24 * 20), now - std::chrono::hours(24 * 400));
    auto answer = LargeOldFileDetector::recordedLastOpened({path});
    if (answer.empty()) GTEST_SKIP() << "this file system keeps no access times";
    EXPECT_EQ(answer.at(path).date(), now - std::chrono::hours(24 * 20));
}

}  // namespace
}  // namespace largeOldFileDetectorTest
}  // namespace vantry
