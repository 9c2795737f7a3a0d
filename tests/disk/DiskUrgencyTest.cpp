#include "disk/DiskUrgency.h"

#include <gtest/gtest.h>

namespace vantry {
namespace diskUrgencyTest {
namespace {

TEST(DiskUrgencyTest, TheThresholdsAreStrictAndTheUpdateCapHolds) {
    struct Case {
        std::int64_t free;
        std::int64_t capacity;
        DiskUrgency expected;
    };
    const std::vector<Case> cases{
        {0, 0, DiskUrgency::comfortable},  // nothing measured
        {-1, 0, DiskUrgency::comfortable},
        {-1, 1'000'000'000'000, DiskUrgency::critical},
        {1'073'741'823, 1'000'000'000'000, DiskUrgency::critical},
        {1'073'741'824, 1'000'000'000'000, DiskUrgency::low},
        {9'999'999'999, 100'000'000'000, DiskUrgency::low},
        {10'000'000'000, 100'000'000'000, DiskUrgency::comfortable},
        // A 1 TB disk is low below 25 GiB, not below a tenth of its size.
        {26'843'545'599, 1'000'000'000'000, DiskUrgency::low},
        {26'843'545'600, 1'000'000'000'000, DiskUrgency::comfortable},
        {99'000'000'000, 1'000'000'000'000, DiskUrgency::comfortable},
        // A 256 GB disk's tenth is under the cap.
        {25'599'999'999, 256'000'000'000, DiskUrgency::low},
        {25'600'000'000, 256'000'000'000, DiskUrgency::comfortable},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(diskUrgency(c.free, c.capacity), c.expected) << c.free << " of " << c.capacity;
    }
}

TEST(DiskUrgencyTest, OnlyAnUrgentDiskHasABanner) {
    EXPECT_EQ(title(DiskUrgency::comfortable), "");
    EXPECT_EQ(explanation(DiskUrgency::comfortable), "");
    EXPECT_EQ(title(DiskUrgency::low), "This disk is nearly full");
    // With no reading of the updates waiting, no update is named.
    EXPECT_EQ(explanation(DiskUrgency::low), "Apps have little room to work in, and new files may not fit.");
    EXPECT_EQ(title(DiskUrgency::critical), "This disk is out of space");
    EXPECT_EQ(explanation(DiskUrgency::critical),
              "Below 1 GB, your computer may not be able to save files, and apps may quit unexpectedly.");
}

// A low disk's sentence gives the size of the updates waiting here, in the
// disk pages' units (decimal, as df counts), and says when it is more than
// what is left; an update reading of nothing names none.
TEST(DiskUrgencyTest, ALowDisksSentenceSpeaksOfTheUpdatesWaitingHere) {
    struct Case {
        std::optional<std::int64_t> waiting;
        std::int64_t available;
        const char* sentence;
    };
    const std::vector<Case> cases{
        {1'400'000'000, 900'000'000,
         "The updates waiting here need about 1.4 GB to download, more than is left. Apps also have little room to "
         "work in."},
        {1'400'000'000, 6'000'000'000,
         "The updates waiting here need about 1.4 GB to download. Apps also have little room to work in."},
        {1'400'000'000, 1'400'000'000,
         "The updates waiting here need about 1.4 GB to download. Apps also have little room to work in."},
        {0, 900'000'000, "Apps have little room to work in, and new files may not fit."},
        {std::nullopt, 900'000'000, "Apps have little room to work in, and new files may not fit."},
    };
    for (const auto& c : cases) {
        const std::string said = explanation(DiskUrgency::low, c.waiting, c.available);
        EXPECT_EQ(said, c.sentence) << c.waiting.value_or(-1) << " of " << c.available;
        EXPECT_EQ(said.find("25 GB"), std::string::npos);
    }
    EXPECT_EQ(explanation(DiskUrgency::critical, 1'400'000'000, 900'000'000),
              "Below 1 GB, your computer may not be able to save files, and apps may quit unexpectedly.");
}

TEST(DiskUrgencyTest, TheRescueOffersTheFourCategoriesWithTheMostSafeBytes) {
    using C = DiskCategoryID;
    const std::vector<DiskCategoryTotals> totals{
        {C::photos, 900, 0, 1},       {C::downloads, 500, 300, 3}, {C::trash, 400, 400, 2},
        {C::archives, 200, 100, 1},   {C::documents, 800, 300, 5}, {C::systemData, 700, 600, 9},
        {C::desktop, 100, 50, 1},
    };
    const std::set<C> every{C::photos, C::downloads, C::trash, C::archives, C::documents, C::systemData, C::desktop};
    std::vector<C> offered;
    for (const auto& entry : rescueCategories(totals, every)) offered.push_back(entry.id);
    // Equal safe bytes keep the ledger's order; nothing without safe bytes.
    EXPECT_EQ(offered, (std::vector<C>{C::systemData, C::trash, C::downloads, C::documents}));
    EXPECT_TRUE(rescueCategories(totals, {}).empty());
    EXPECT_EQ(rescueCategories(totals, {C::photos, C::desktop}).size(), 1u);
}

TEST(DiskUrgencyTest, TheProjectionStartsFromThePosixFigureAndNeverPassesTheCapacity) {
    using C = DiskCategoryID;
    const std::vector<DiskCategoryTotals> some{{C::downloads, 500, 300, 3}, {C::trash, 400, 400, 2}};
    EXPECT_EQ(freeBytesAfterRemoving(some, 10'000, VolumeFreeSpace{2'000, 1'500}), 2'200);
    EXPECT_EQ(freeBytesAfterRemoving(some, 10'000, VolumeFreeSpace{2'000, std::nullopt}), 2'700);
    EXPECT_EQ(freeBytesAfterRemoving(some, 2'500, VolumeFreeSpace{2'000, std::nullopt}), 2'500);
    EXPECT_EQ(freeBytesAfterRemoving({}, 10'000, VolumeFreeSpace{-5, std::nullopt}), 0);
    EXPECT_EQ(freeBytesAfterRemoving({}, -1, VolumeFreeSpace{2'000, std::nullopt}), 0);
}

}  // namespace
}  // namespace diskUrgencyTest
}  // namespace vantry
