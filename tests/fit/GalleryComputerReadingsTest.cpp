// The gallery's screens show the gallery computer, whose user, disks and
// process table no machine the pictures are drawn on has: its user is
// "Perpetua Lindqvist-Oyelaran" (tests/data/apps/machine/root/etc/passwd),
// its disk holds 512 GB and a stick labelled ORRERY-ARCHIVE is plugged in.
// What the screens read of the machine itself is checked apart, by
// gallery_host_reads.py beside this file, which watches the gallery's file calls;
// the desktop around them (entries, association lists, programs) is set once
// for the gallery and for this check alike (GalleryEnvironment).
#include "app/services/VantryModel.h"
#include "clean/services/CleanServicing.h"
#include "clean/views/CleanSectionView.h"
#include "devices/services/DevicesState.h"
#include "disk/services/DiskScanState.h"
#include "disk/views/DiskFileInfoPanel.h"
#include "docket/views/DocketPageHeader.h"
#include "fit/ScreenFit.h"
#include "gallery/GalleryEnvironment.h"
#include "gallery/GalleryMachine.h"
#include "gallery/ScreenCatalog.h"
#include "model/services/AppServices.h"
#include "overview/services/OverviewBoardState.h"
#include "platform/CommandRunner.h"
#include "platform/DesktopApplications.h"
#include "platform/SystemRoot.h"
#include "processes/CommandPresence.h"
#include "app/views/OverviewGrid.h"
#include "support/TestEnvironment.h"
#include "ui/views/KitEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vantry::fit {
namespace galleryComputerReadingsTest {
namespace {

namespace fs = std::filesystem;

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


// The ids of the installed entries the folders give.
std::set<std::string> entryIds(const DesktopApplications::Folders& folders) {
    std::set<std::string> ids;
    for (const DesktopEntry& entry : DesktopApplications(folders).entries()) ids.insert(entry.id);
    return ids;
}

// A host's own reader of pictures and PDF files, its program on the host's
// path and made the default for both: what a screen reading this machine's
// desktop would show.
struct HostReader {
    test::TempFolder host;
    std::string program;
    HostReader() {
        program = host.write("bin/zz-host-reader", "#!/bin/sh\n");
        ::chmod(program.c_str(), 0755);
        host.write("share/applications/zz-host-reader.desktop",
                   "[Desktop Entry]\nType=Application\nName=Reader planted on the host\n"
                   "Exec=zz-host-reader %f\nTryExec=zz-host-reader\nMimeType=application/pdf;image/png;\n");
        host.write("etc/xdg/mimeapps.list",
                   "[Default Applications]\napplication/pdf=zz-host-reader.desktop\nimage/png=zz-host-reader.desktop\n");
    }
};

TEST(GalleryComputerReadings, TheScreensOpenWithAndListOnlyTheGalleryComputersApps) {
    test::ensureApp();
    const GalleryMachine& machine = GalleryMachine::shared();
    const std::string picture = machine.home() + "/Pictures/Star map 01.png";
    HostReader reader;
    // The host's data folder stands in for /usr/share: its types, none of its entries.
    reader.host.symlink("usr/share/mime", "/usr/share/mime");
    test::ScopedEnv dataDirs("XDG_DATA_DIRS", reader.host / "share" + ":" + reader.host / "usr/share");
    test::ScopedEnv configDirs("XDG_CONFIG_DIRS", reader.host / "etc/xdg");
    test::ScopedEnv path("PATH", reader.host / "bin");
    // The host's reader is what this machine's desktop answers…
    ASSERT_TRUE(entryIds(DesktopApplications::Folders::current()).contains("zz-host-reader.desktop"));
    ASSERT_EQ(findCommand("zz-host-reader"), reader.program);
    const auto hostOpener = FilePanelFacts::load(picture, LastOpened::never()).opener;
    ASSERT_TRUE(hostOpener.has_value());
    ASSERT_EQ(hostOpener->name, "Reader planted on the host");

    // …and none of it once the gallery's desktop is set, as it is for every screen.
    useGalleryDesktop();
    const auto folders = DesktopApplications::Folders::current().withPackageExports();
    // Its system's entries, beside the check's own home (see useGalleryHome).
    DesktopApplications::Folders expected = machine.folders();
    expected.dataHome = folders.dataHome;
    expected.configHome = folders.configHome;
    EXPECT_EQ(entryIds(folders), entryIds(expected));
    EXPECT_TRUE(entryIds(folders).contains("display-im6.q16.desktop"));
    // A data folder not the computer's (the links to what drawing needs) holds no entries.
    for (const std::string& folder : folders.dataDirs)
        EXPECT_TRUE(within(folder, homeFolder()) || within(folder, machine.root()) ||
                    !fs::exists(folder + "/applications"))
            << folder << " is no folder of the gallery computer";
    EXPECT_EQ(findCommand("zz-host-reader"), "");
    EXPECT_EQ(findCommand("notes"), machine.root() + "/usr/bin/notes");
    // A picture of its home opens with its image viewer.
    const auto opener = FilePanelFacts::load(picture, LastOpened::never()).opener;
    ASSERT_TRUE(opener.has_value());
    EXPECT_EQ(opener->name, "ImageMagick (color depth=q16)");
    // Its guide has no reader there, so the file information screen names none.
    const auto page = screenNamed(QStringLiteral("disk-file-info"));
    ASSERT_NE(page, nullptr);
    auto* panel = page->findChild<DiskFileInfoPanel*>();
    ASSERT_TRUE(panel && panel->currentFacts());
    EXPECT_FALSE(panel->currentFacts()->opener.has_value()) << panel->currentFacts()->opener->name;
}

}  // namespace
}  // namespace galleryComputerReadingsTest
}  // namespace vantry::fit
