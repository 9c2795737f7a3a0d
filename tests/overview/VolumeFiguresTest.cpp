#include "devices/DevicesPageLists.h"
#include "disk/VolumePickerWording.h"
#include "files/DiskFormat.h"
#include "overview/BentoReadings.h"
#include "overview/WidgetContent.h"

#include <gtest/gtest.h>

namespace vantry {
namespace volumeFiguresTest {
namespace {

// One volume's size and free space, as one reading gives them, on Devices,
// on the disk's own picker and on the Overview's Space card: one rounding
// rule, so each page writes the same figures.
TEST(VolumeFiguresTest, OneVolumeReadsAlikeOnEveryPage) {
    struct Case {
        std::int64_t capacity;
        std::int64_t available;
        std::string total;  // as every page writes the size
        std::string free;   // and the free space
    };
    const std::vector<Case> cases{
        {270'550'000'000, 48'010'000'000, "270.55 GB", "48.01 GB"},
        {2'000'000'000'000, 999'000'000, "2 TB", "999 MB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        EXPECT_EQ(volumeBytesText(c.capacity), c.total);
        EXPECT_EQ(volumeBytesText(c.available), c.free);

        MountedVolume mounted;
        mounted.path = "/media/ada/Work";
        mounted.totalBytes = c.capacity;
        mounted.freeBytes = c.available;
        EXPECT_EQ(volumeDetails(mounted, "/home/ada"), "/media/ada/Work · " + c.free + " free of " + c.total);

        EXPECT_EQ(VolumePickerWording::capacityLine(c.capacity), "of " + c.total);
        EXPECT_EQ(VolumePickerWording::availableLine(c.available), c.free + " available");

        BentoReadings::SpaceInputs space;
        space.volumeName = "Work";
        space.totalGB = static_cast<double>(c.capacity) / 1e9;
        space.freeGB = static_cast<double>(c.available) / 1e9;
        const auto card = BentoReadings::spaceCard(space);
        ASSERT_TRUE(card);
        ASSERT_TRUE(card->content);
        const auto* ledger = card->content->as<LedgerContent>();
        ASSERT_TRUE(ledger);
        EXPECT_EQ(ledger->value + " " + ledger->unit, c.free + " available");
        EXPECT_EQ(ledger->whole, c.total + " disk");
    }
}

}  // namespace
}  // namespace volumeFiguresTest
}  // namespace vantry
