// The gallery's screens show the gallery computer's disks: its system disk of
// 512 GB (143 free) on /dev/nvme0n1p2 and a stick labelled ORRERY-ARCHIVE at
// GalleryMachine::kStickMount, which no machine the pictures are drawn on
// has mounted there. Every reader of the mount table that is given none of
// its own reads them once a screen is built.
#include "app/services/VantryModel.h"
#include "apps/services/AppsState.h"
#include "files/views/FinderPathBar.h"
#include "fit/ScreenFit.h"
#include "gallery/GalleryMachine.h"
#include "gallery/ScreenCatalog.h"
#include "overview/views/LedgerBody.h"
#include "overview/views/WidgetBigNumber.h"
#include "platform/MountTable.h"
#include "platform/MountedVolumes.h"
#include "platform/Places.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace vantry::fit {
namespace galleryDisksReadingsTest {
namespace {

// The services, views and platform readers a screen reaches read the gallery
// computer's mount table: the process's own table, its places' mount points
// and the volume list all name the stick.
TEST(GalleryDisksReadings, EveryTableReaderReadsTheGalleryComputersMounts) {
    test::ensureApp();
    ASSERT_NE(screenNamed(QStringLiteral("files-path-bar")), nullptr);
    const GalleryMachine& machine = GalleryMachine::shared();
    EXPECT_EQ(MountTable::read(), MountTable::read(machine.mounts().mountTableRoot));
    const auto points = Places::current().mountPoints();
    EXPECT_EQ(points, (std::vector<std::string>{"/boot/efi", GalleryMachine::kStickMount}));
    std::vector<std::string> volumes;
    for (const VolumeDescription& volume : MountedVolumes::list()) volumes.push_back(volume.mountPath);
    EXPECT_EQ(volumes, (std::vector<std::string>{"/", GalleryMachine::kStickMount}));
}

// The path bar starts a file of the stick at the stick and names it by its label.
TEST(GalleryDisksReadings, ThePathBarNamesTheGalleryComputersStick) {
    test::ensureApp();
    const auto page = screenNamed(QStringLiteral("files-path-bar"));
    ASSERT_NE(page, nullptr);
    FinderPathBar::forgetNames();
    const std::string stick = GalleryMachine::kStickMount;
    const auto steps = FinderPathBar::steps(stick + "/Star charts/Orion.png");
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].path, stick);
    EXPECT_EQ(steps[0].name, "ORRERY-ARCHIVE");
    EXPECT_EQ(steps[1].name, "Star charts");
}

// The space card's disk is the gallery computer's: its figures.
TEST(GalleryDisksReadings, TheSpaceCardShowsTheGalleryComputersDisk) {
    test::ensureApp();
    const auto page = screenNamed(QStringLiteral("overview-cards-bodies"));
    ASSERT_NE(page, nullptr);
    const auto ledgers = page->findChildren<LedgerBody*>();
    ASSERT_FALSE(ledgers.isEmpty());
    for (LedgerBody* ledger : ledgers) {
        ASSERT_NE(ledger->figure(), nullptr);
        EXPECT_EQ(ledger->figure()->value().toStdString(), "143 GB");
        EXPECT_EQ(ledger->figure()->whole().value_or(QString()).toStdString(), "of 512 GB");
    }
}

// The uninstall review measures the gallery computer's disk, not the host's.
TEST(GalleryDisksReadings, TheUninstallReviewMeasuresTheGalleryComputersDisk) {
    test::ensureApp();
    for (const char* name : {"uninstall-review", "uninstall-review-here"}) {
        const auto page = screenNamed(QString::fromUtf8(name));
        ASSERT_NE(page, nullptr) << name;
        auto* model = page->findChild<VantryModel*>();
        ASSERT_NE(model, nullptr) << name;
        EXPECT_EQ(model->apps().reviewDrive().total, 512'000'000'000) << name;
        EXPECT_EQ(model->apps().reviewDrive().free, 143'000'000'000) << name;
    }
}

}  // namespace
}  // namespace galleryDisksReadingsTest
}  // namespace vantry::fit
