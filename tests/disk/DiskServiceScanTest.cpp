#include "disk/DiskServiceFixture.h"
#include "files/FolderSizeCache.h"

namespace vantry {
namespace diskServiceScanTest {
namespace {

using Phase = DiskScanState::Phase::Kind;
using test::candidate;
using test::volume;

class DiskServiceScanTest : public test::DiskServiceFixture {
protected:
    // The volumes listed, and the startup one selected.
    void listed(std::vector<DiskVolume> volumes) {
        mounted = std::move(volumes);
        make().refreshVolumes();
        ASSERT_TRUE(waitFor([&] { return scan().volumes() == mounted; }));
    }

    DiskScanSnapshot snapshotWith(std::vector<std::string> safePaths) {
        DiskScanSnapshot snapshot;
        std::vector<EvidencedFile> safe;
        for (const auto& path : safePaths) safe.push_back({candidate(path, 100), EvidenceKind::quietCache});
        snapshot.safe = shareList(std::move(safe));
        snapshot.unreadableLocations = 3;
        snapshot.ledger.capacityBytes = 1'000;
        return snapshot;
    }
};

// Explore entered again (the volume list read anew) reads the selected disk
// as it is now: what other work wrote since the scan shows, as df shows it.
TEST_F(DiskServiceScanTest, TheVolumeListReadsTheScannedDiskAgain) {
    DiskLedger ledger;
    ledger.capacityBytes = 100'000'000'000;
    ledger.freeSpace = VolumeFreeSpace{30'000'000'000, 35'000'000'000, 5'000'000'000};
    ledger.categories = {{DiskCategoryID::downloads, 2'000'000'000, 0, 10}};
    scan().setLedger(ledger);
    std::vector<std::string> asked;
    parts().readCapacity = [&](const std::string& path) {
        asked.push_back(path);
        return std::optional(VolumeCapacityReading{100'000'000'000, VolumeFreeSpace{27'400'000'000, 32'400'000'000, 5'000'000'000}});
    };
    auto startup = volume("root", VolumeRole::startup);
    startup.capacityBytes = 100'000'000'000;
    startup.availableBytes = 27'400'000'000;
    listed({startup});
    ASSERT_TRUE(waitFor([&] { return scan().ledger()->freeSpace.importantUsageBytes == 27'400'000'000; }));
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), home);
    EXPECT_EQ(scan().ledger()->usedBytes(), 100'000'000'000 - 27'400'000'000 - 5'000'000'000);
    // What the scan measured stays: only the disk's own figures are read again.
    EXPECT_EQ(scan().ledger()->categories, ledger.categories);
}

TEST_F(DiskServiceScanTest, TheVolumeListKeepsTheSelectionInStepWithWhatIsMounted) {
    auto usb = volume("usb", VolumeRole::external);
    auto startup = volume("root", VolumeRole::startup);
    // The first list selects the startup volume and clears nothing.
    listed({usb, startup});
    EXPECT_EQ(scan().selectedVolumeID(), "root");
    EXPECT_FALSE(scan().showingPicker());

    make().selectVolume(usb);
    EXPECT_EQ(scan().selectedVolumeID(), "usb");
    DiskSelection selection;
    selection.paths = {"/media/usb/a"};
    scan().setSelection(selection);
    scan().setKeptPaths({"/media/usb/b"});
    scan().setLedger(DiskLedger{});

    // The selected volume elsewhere in the list: nothing changes.
    listed({startup, usb});
    EXPECT_EQ(scan().selectedVolumeID(), "usb");
    EXPECT_TRUE(scan().ledger().has_value());

    // Unplugged: the startup volume, results cleared, the picker shown.
    listed({startup});
    EXPECT_EQ(scan().selectedVolumeID(), "root");
    EXPECT_FALSE(scan().ledger().has_value());
    EXPECT_TRUE(scan().selection().empty());
    EXPECT_TRUE(scan().keptPaths().empty());
    EXPECT_EQ(scan().phase().kind, Phase::idle);
    EXPECT_TRUE(scan().showingPicker());
}

TEST_F(DiskServiceScanTest, TheCleanHistoryIsReadWhenTheStateHasNone) {
    CleanRecord earlier;
    earlier.bytesRemoved = 5;
    storedHistory = {earlier};
    listed({volume("root", VolumeRole::startup)});
    EXPECT_EQ(scan().history().records, storedHistory);
    CleanRecord later;
    later.bytesRemoved = 7;
    storedHistory.push_back(later);
    listed({volume("root", VolumeRole::startup)});
    EXPECT_EQ(scan().history().records.size(), 1u);
}

TEST_F(DiskServiceScanTest, SelectingTakesOnlyAnotherScannableVolume) {
    auto startup = volume("root", VolumeRole::startup);
    auto card = volume("card", VolumeRole::removable, VolumeStance::readOnly("Read-only. Nothing to remove."));
    listed({startup, card});
    scan().setLedger(DiskLedger{});
    make().selectVolume(card);
    make().selectVolume(startup);
    EXPECT_EQ(scan().selectedVolumeID(), "root");
    EXPECT_TRUE(scan().ledger().has_value());
}

TEST_F(DiskServiceScanTest, AScanRunsOffTheMainThreadAndItsResultLandsWhileItsScannerHoldsTheSlot) {
    listed({volume("root", VolumeRole::startup)});
    nextSnapshot = snapshotWith({"/h/a", "/h/b"});
    nextReports = {ScanProgress{10, 1'000, "/h", 0}};
    FolderSizeCache::shared().remember("/h/folder", 5);
    // Files met while looking inside a folder belong to the scan before.
    scan().setOpenedFolderFiles({{"/h/folder/old.txt", candidate("/h/folder/old.txt", 5)}});
    scan().setCacheQuietDays(90);
    make().startScan();
    EXPECT_EQ(scan().phase().kind, Phase::scanning);
    ASSERT_EQ(scanners.size(), 1u);
    EXPECT_EQ(make().activeDiskScanner(), scanners[0]);
    ASSERT_TRUE(waitFor([&] { return scan().progress().filesSeen == 10; }));
    EXPECT_EQ(scanners[0]->quietAge, std::chrono::seconds(7'776'000));
    EXPECT_EQ(scanners[0]->overYearAge, std::chrono::seconds(31'536'000));

    // One scan at a time.
    make().startScan();
    EXPECT_EQ(scanners.size(), 1u);

    scanners[0]->gate.open();
    ASSERT_TRUE(waitFor([&] { return scan().phase().kind == Phase::ready; }));
    EXPECT_EQ(scan().safeFiles()->size(), 2u);
    EXPECT_EQ(scan().progress().unreadableLocations, 3);
    EXPECT_EQ(scan().progress().filesSeen, 10);
    EXPECT_TRUE(scan().lastScanned().has_value());
    EXPECT_EQ(make().activeDiskScanner(), nullptr);
    EXPECT_EQ(FolderSizeCache::shared().size("/h/folder"), std::nullopt);
    EXPECT_TRUE(scan().openedFolderFiles().empty());
}

TEST_F(DiskServiceScanTest, AStoppedScanKeepsWhatWasMeasuredAndAReplacedOneIsDropped) {
    listed({volume("root", VolumeRole::startup)});
    nextSnapshot = snapshotWith({"/h/partial"});
    make().startScan();
    ASSERT_TRUE(waitFor([&] { return scanners[0]->started.load(); }));
    make().stopScan();
    EXPECT_EQ(scan().phase().kind, Phase::stopped);
    EXPECT_TRUE(scanners[0]->stopped);
    EXPECT_EQ(toasts, (std::vector<test::RecordedToast>{
                          {"Stopped \u2014 keeping what was measured. Some places were never read.", ToastStyle::info,
                           "stop.circle"}}));
    ASSERT_TRUE(waitFor([&] { return make().activeDiskScanner() == nullptr; }));
    EXPECT_EQ(scan().phase().kind, Phase::stopped);
    EXPECT_EQ(scan().safeFiles()->front().candidate.path, "/h/partial");

    // A new scan while an old scanner still winds down: only the new result lands.
    nextSnapshot = snapshotWith({"/h/old"});
    make().startScan();
    auto old = scanners.back();
    scan().setPhase(DiskScanState::Phase::idle());
    nextSnapshot = snapshotWith({"/h/new"});
    make().startScan();
    old->gate.open();
    settle();
    EXPECT_EQ(scan().phase().kind, Phase::scanning);
    scanners.back()->gate.open();
    ASSERT_TRUE(waitFor([&] { return scan().phase().kind == Phase::ready; }));
    EXPECT_EQ(scan().safeFiles()->front().candidate.path, "/h/new");
}

TEST_F(DiskServiceScanTest, ClearingStopsTheScannerAndItsLateResultIsDropped) {
    auto startup = volume("root", VolumeRole::startup);
    auto usb = volume("usb", VolumeRole::external);
    listed({startup, usb});
    nextSnapshot = snapshotWith({"/h/a"});
    make().startScan();
    ASSERT_TRUE(waitFor([&] { return scanners[0]->started.load(); }));
    make().selectVolume(usb);
    EXPECT_TRUE(scanners[0]->stopped);
    EXPECT_EQ(make().activeDiskScanner(), nullptr);
    settle();
    EXPECT_EQ(scan().phase().kind, Phase::idle);
    EXPECT_TRUE(scan().safeFiles()->empty());
}

TEST_F(DiskServiceScanTest, ThePickerClosesOnlyOverResults) {
    listed({volume("root", VolumeRole::startup)});
    scan().setShowingPicker(true);
    make().dismissVolumePicker();
    EXPECT_TRUE(scan().showingPicker());
    scan().setLedger(DiskLedger{});
    scan().setPhase(DiskScanState::Phase::ready());
    make().dismissVolumePicker();
    EXPECT_FALSE(scan().showingPicker());
}

TEST_F(DiskServiceScanTest, EjectingRunsOffTheMainThreadAndReportsBack) {
    auto startup = volume("root", VolumeRole::startup);
    auto usb = volume("usb", VolumeRole::external);
    auto stick = volume("stick", VolumeRole::removable);
    std::atomic<bool> offMain = false;
    std::vector<std::string> ejected;
    bool busy = false;
    parts().eject = [&](const DiskVolume& disk, const EjectStepStarted&) -> std::expected<VolumeEjection, EjectFailure> {
        offMain = !test::onMainThread();
        ejected.push_back(disk.id);
        if (busy) return std::unexpected(EjectFailure{"udisksctl could not unmount stick"});
        return VolumeEjection{true, std::nullopt};
    };
    listed({startup, usb, stick});
    make().ejectVolume(startup);
    // Nor the root's disk, whatever part it plays (a system started from a stick).
    auto root = volume("live", VolumeRole::removable);
    root.mountPath = "/";
    make().ejectVolume(root);
    settle();
    EXPECT_TRUE(ejected.empty());

    // Ejecting a disk that is not selected keeps the results.
    scan().setLedger(DiskLedger{});
    mounted = {startup, usb};
    make().ejectVolume(stick);
    ASSERT_TRUE(waitFor([&] { return !toasts.empty(); }));
    EXPECT_TRUE(offMain);
    EXPECT_EQ(toasts.back(), (test::RecordedToast{"Ejected Disk stick", ToastStyle::success, "eject.fill"}));
    EXPECT_TRUE(scan().ledger().has_value());

    // The selected one: results cleared, the list read again.
    make().selectVolume(usb);
    scan().setLedger(DiskLedger{});
    mounted = {startup};
    make().ejectVolume(usb);
    ASSERT_TRUE(waitFor([&] { return toasts.size() == 2 && scan().volumes() == mounted; }));
    EXPECT_FALSE(scan().ledger().has_value());
    EXPECT_EQ(scan().selectedVolumeID(), "root");

    busy = true;
    mounted = {startup, usb};
    make().ejectVolume(usb);
    ASSERT_TRUE(waitFor([&] { return toasts.size() == 3; }));
    EXPECT_EQ(toasts.back(),
              (test::RecordedToast{"Disk usb is in use \u2014 close anything reading from it and try again.",
                                   ToastStyle::error, "eject.trianglebadge.exclamationmark"}));
}

// The service's own eject, over udisksctl's recorded answers: the toast says
// what happened to the disk, and only a drive one unplugs is powered off.
TEST_F(DiskServiceScanTest, AnEjectIsWordedFromWhatHappenedToTheDisk) {
    const std::string udisksctl = "/usr/bin/udisksctl";
    parts().tools = std::make_shared<ToolLocations>(
        [udisksctl](std::string_view name) { return name == "udisksctl" ? udisksctl : std::string(); });
    folder.write("table/proc/self/mountinfo",
                 "22 1 259:2 / / rw - ext4 /dev/vda rw\n"
                 "40 22 8:17 / /media/usb rw,nosuid - exfat /dev/sdb1 rw\n"
                 "41 22 259:5 / /media/data rw - ext4 /dev/nvme0n1p5 rw\n");
    auto startup = volume("root", VolumeRole::startup);
    auto usb = volume("usb", VolumeRole::external);
    auto data = volume("data", VolumeRole::internalDrive);
    listed({startup, usb, data});
    auto step = [](const char* verb, const std::string& device) {
        return std::vector<std::string>{verb, "--block-device", device, "--no-user-interaction"};
    };
    const ShellResult done{"", "", 0};
    const ShellResult cannotPowerOff{"", "Error powering off drive: Error disabling USB port: Permission denied\n", 1};
    struct Case {
        const char* what;
        DiskVolume disk;
        std::string device;
        ShellResult unmount;
        ShellResult powerOff;
        test::RecordedToast toast;
        std::size_t steps;
    };
    const std::vector<Case> cases{
        {"an external drive, unmounted and powered off", usb, "/dev/sdb1", {"Unmounted /dev/sdb1.\n", "", 0}, done,
         {"Ejected Disk usb", ToastStyle::success, "eject.fill"}, 2},
        {"an external drive that is busy", usb, "/dev/sdb1",
         {"", "Error unmounting /dev/sdb1: GDBus.Error:org.freedesktop.UDisks2.Error.DeviceBusy: target is busy\n", 1},
         done,
         {"Disk usb is in use \u2014 close anything reading from it and try again.", ToastStyle::error,
          "eject.trianglebadge.exclamationmark"},
         1},
        {"an external drive that stays powered", usb, "/dev/sdb1", {"Unmounted /dev/sdb1.\n", "", 0}, cannotPowerOff,
         {"Unmounted Disk usb, but it could not be powered off.", ToastStyle::info, "eject.fill"}, 2},
        {"an internal partition", data, "/dev/nvme0n1p5", {"Unmounted /dev/nvme0n1p5.\n", "", 0}, cannotPowerOff,
         {"Ejected Disk data", ToastStyle::success, "eject.fill"}, 1},
    };
    auto udisksSteps = [&] {
        const auto calls = runner->calls();
        return std::count_if(calls.begin(), calls.end(), [&](const auto& call) { return call.executable == udisksctl; });
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        runner->answer(udisksctl, step("unmount", each.device), each.unmount);
        runner->answer(udisksctl, step("power-off", each.device), each.powerOff);
        const auto stepsBefore = udisksSteps();
        const auto toastsBefore = toasts.size();
        make().ejectVolume(each.disk);
        ASSERT_TRUE(waitFor([&] { return toasts.size() > toastsBefore; }));
        EXPECT_EQ(toasts.back(), each.toast);
        EXPECT_EQ(static_cast<std::size_t>(udisksSteps() - stepsBefore), each.steps);
    }
}

TEST_F(DiskServiceScanTest, PreparingAReviewDropsSelectedPathsWithoutAVerdict) {
    scan().setSafeFiles(shareList(std::vector<EvidencedFile>{{candidate("/h/a", 100, DiskCategoryID::downloads), EvidenceKind::quietCache}}));
    DiskSelection selection;
    selection.paths = {"/h/unknown"};
    scan().setSelection(selection);
    make().deselectPathsWithoutVerdict(std::nullopt);
    EXPECT_EQ(scan().selection().paths, std::set<std::string>{"/h/unknown"});
    EXPECT_FALSE(scan().reviewPlan().has_value());

    selection.paths = {"/h/a", "/h/unknown"};
    scan().setSelection(selection);
    make().deselectPathsWithoutVerdict(DiskCategoryID::downloads);
    EXPECT_EQ(scan().selection().paths, std::set<std::string>{"/h/a"});
    ASSERT_TRUE(scan().reviewPlan().has_value());
    EXPECT_EQ(scan().reviewPlan()->canBeDeleted.size(), 1u);
    EXPECT_EQ(scan().reviewCategory(), DiskCategoryID::downloads);
}

}  // namespace
}  // namespace diskServiceScanTest
}  // namespace vantry
