// The gallery's screens show the gallery computer, whose user, disks and
// process table no machine the pictures are drawn on has: its user is
// "Perpetua Lindqvist-Oyelaran" (tests/data/apps/machine/root/etc/passwd),
// its disk holds 512 GB and a stick labelled ORRERY-ARCHIVE is plugged in.
// What the screens read of the machine itself is checked apart, by
// gallery_host_reads.py beside this file, which watches the gallery's file calls.
#include "app/services/VantryModel.h"
#include "clean/services/CleanServicing.h"
#include "clean/views/CleanSectionView.h"
#include "devices/services/DevicesState.h"
#include "disk/services/DiskScanState.h"
#include "docket/views/DocketPageHeader.h"
#include "fit/ScreenFit.h"
#include "gallery/GalleryMachine.h"
#include "gallery/ScreenCatalog.h"
#include "model/services/AppServices.h"
#include "overview/services/OverviewBoardState.h"
#include "app/views/OverviewGrid.h"
#include "support/TestEnvironment.h"
#include "ui/views/KitEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

namespace vantry::fit {
namespace galleryComputerReadingsTest {
namespace {

std::unique_ptr<QWidget> screenNamed(const QString& name) {
    const auto& screens = ScreenCatalog::screens();
    const auto found = std::find_if(screens.begin(), screens.end(), [&](const Screen& s) { return s.name == name; });
    if (found == screens.end()) return nullptr;
    return shownScreen(*found, ColorScheme::light, 1240);
}

// Every text the screen shows.
QStringList textsOf(QWidget* root) {
    QStringList texts;
    for (const QWidget* widget : root->findChildren<QWidget*>())
        if (widget->isVisibleTo(root) && !textOf(widget).isEmpty()) texts << textOf(widget);
    return texts;
}

bool within(const std::string& path, const std::string& folder) { return path.starts_with(folder + "/"); }

TEST(GalleryComputerReadings, TheOverviewGreetsTheGalleryComputersUser) {
    test::ensureApp();
    EXPECT_EQ(GalleryMachine::shared().givenName(), "Perpetua");
    const auto page = screenNamed(QStringLiteral("overview"));
    ASSERT_NE(page, nullptr);
    auto* grid = page->findChild<OverviewGrid*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->boardState().givenName(), "Perpetua");
    // The header paints its greeting: what it says is its words.
    auto* header = page->findChild<DocketPageHeader*>();
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->words().greeting.endsWith(QStringLiteral(", Perpetua")))
        << header->words().greeting.toStdString();
}

TEST(GalleryComputerReadings, DevicesListsTheGalleryComputersDisksAndNoOthers) {
    test::ensureApp();
    const auto page = screenNamed(QStringLiteral("devices-volumes-machine"));
    ASSERT_NE(page, nullptr);
    auto* model = page->findChild<VantryModel*>();
    ASSERT_NE(model, nullptr);
    std::set<std::string> paths;
    for (const MountedVolume& volume : model->devices().volumes()) paths.insert(volume.path);
    // Its system disk, its stick, and the recorded stick with programs holding it.
    EXPECT_EQ(paths, (std::set<std::string>{"/", GalleryMachine::kStickMount, "/media/ada/KINGSTON"}));
    const auto stick = std::find_if(model->devices().volumes().begin(), model->devices().volumes().end(),
                                    [](const MountedVolume& v) { return v.path == GalleryMachine::kStickMount; });
    ASSERT_NE(stick, model->devices().volumes().end());
    EXPECT_EQ(stick->name, "ORRERY-ARCHIVE");
    EXPECT_EQ(stick->totalBytes, 61'500'000'000);
    EXPECT_TRUE(textsOf(page.get()).contains(QStringLiteral("ORRERY-ARCHIVE")));
}

TEST(GalleryComputerReadings, TheHomeScanMeasuresTheGalleryComputersDisk) {
    test::ensureApp();
    const auto page = screenNamed(QStringLiteral("disk-home"));
    ASSERT_NE(page, nullptr);
    auto* scan = page->findChild<DiskScanState*>();
    ASSERT_NE(scan, nullptr);
    ASSERT_TRUE(scan->ledger().has_value());
    EXPECT_EQ(scan->ledger()->capacityBytes, 512'000'000'000);
    ASSERT_TRUE(scan->ledger()->freeSpace.posixBytes.has_value());
    EXPECT_EQ(*scan->ledger()->freeSpace.posixBytes, 143'000'000'000);
}

TEST(GalleryComputerReadings, CleanFindsOnlyWhatTheGalleryComputerKeeps) {
    test::ensureApp();
    const GalleryMachine& machine = GalleryMachine::shared();
    const auto page = screenNamed(QStringLiteral("clean-review"));
    ASSERT_NE(page, nullptr);
    auto* section = page->findChild<CleanSectionView*>();
    ASSERT_NE(section, nullptr);
    const AppServices* services = KitEnvironment::of(section).services;
    ASSERT_TRUE(services && services->clean);
    const auto& snapshot = services->clean->snapshot();
    ASSERT_TRUE(snapshot.has_value());
    ASSERT_FALSE(snapshot->findings.empty());
    for (const CleanFinding& finding : snapshot->findings)
        EXPECT_TRUE(within(finding.path, machine.home()) || within(finding.path, machine.root()))
            << finding.path << " is no file of the gallery computer";
    // The cache its running browser keeps is found among them.
    EXPECT_TRUE(std::any_of(snapshot->findings.begin(), snapshot->findings.end(), [&](const CleanFinding& finding) {
        return within(finding.path, machine.home() + "/.cache");
    }));
}

}  // namespace
}  // namespace galleryComputerReadingsTest
}  // namespace vantry::fit
