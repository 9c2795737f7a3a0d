#include "gallery/DiskScreens.h"

#include "gallery/GalleryMachine.h"

#include "disk/DiskScanner.h"
#include "disk/MountedDiskVolumes.h"
#include "disk/services/DiskScanState.h"
#include "disk/views/DiskAllFilesView.h"
#include "disk/views/DiskDeleteModal.h"
#include "disk/views/DiskFileBrowser.h"
#include "disk/views/DiskPermissionView.h"
#include "disk/views/DiskSectionView.h"
#include "model/VolumeCapacityReading.h"
#include "platform/CommandRunner.h"
#include "platform/Places.h"
#include "platform/SystemRoot.h"
#include "platform/qt/QtFileTypes.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/PageChromeBar.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <chrono>

#include <unistd.h>

namespace vantry {

namespace {

using namespace std::chrono_literals;

constexpr QSize kPageSize{1080, 860};

DiskVolume recorded(std::string id, std::string name, VolumeRole role, std::int64_t capacity, std::int64_t available,
                    VolumeStance stance = VolumeStance::scannable()) {
    DiskVolume volume;
    volume.id = std::move(id);
    volume.name = std::move(name);
    volume.mountPath = role == VolumeRole::startup ? "/" : "/media/gallery/" + volume.name;
    volume.role = role;
    volume.capacityBytes = capacity;
    volume.availableBytes = available;
    volume.stance = std::move(stance);
    return volume;
}

// Ten disks, one of each kind and stance, so the picker lists them.
std::vector<DiskVolume> tenVolumes() {
    constexpr std::int64_t GB = 1'000'000'000;
    return {
        recorded("0", "Studio", VolumeRole::startup, 1000 * GB, 212 * GB),
        recorded("1", "Archive 2019", VolumeRole::internalDrive, 2000 * GB, 640 * GB),
        recorded("2", "Backups", VolumeRole::external, 4000 * GB, 1900 * GB, VolumeStance::refused("Backups. Vantry leaves them alone.")),
        recorded("3", "Camera Card", VolumeRole::removable, 128 * GB, 31 * GB,
                 VolumeStance::readOnly("Read-only. Nothing to remove.")),
        recorded("4", "Disk 9", VolumeRole::external, 500 * GB, 120 * GB),
        recorded("5", "Disk 10", VolumeRole::external, 500 * GB, 480 * GB),
        recorded("6", "Family Photos", VolumeRole::removable, 256 * GB, 12 * GB),
        recorded("7", "Media Share", VolumeRole::external, 8000 * GB, 2200 * GB,
                 VolumeStance::refused("On the network. Vantry can't tell when these files were last opened.")),
        recorded("8", "Projects", VolumeRole::internalDrive, 1000 * GB, 330 * GB),
        recorded("9", "USB Stick", VolumeRole::removable, 64 * GB, 60 * GB),
    };
}

// A Disk page over a state of its own (kept by the page).
QWidget* diskPage(std::vector<DiskVolume> volumes, const std::function<void(DiskScanState&)>& prepare) {
    auto* scan = new DiskScanState;
    scan->setVolumes(std::move(volumes));
    if (prepare) prepare(*scan);
    auto* page = new DiskSectionView(*scan);
    scan->setParent(page);
    return page;
}

// The disk of the gallery's computer.
std::vector<DiskVolume> startupOnly() {
    constexpr std::int64_t GB = 1'000'000'000;
    return {recorded("0", "Orrery laptop", VolumeRole::startup, 512 * GB, 143 * GB)};
}

QWidget* scanning(ScanEffect effect) {
    std::vector<DiskVolume> volumes = startupOnly();
    QWidget* page = diskPage(volumes, [](DiskScanState& scan) {
        scan.setPhase(DiskScanState::Phase::scanning());
        ScanProgress progress;
        progress.filesSeen = 48'213;
        progress.bytesSeen = 61'400'000'000;
        progress.currentPath = homeFolder() + "/.cache/thumbnails/large";
        scan.setProgress(progress);
    });
    // Still, so the readouts stand in place; the holder takes the scheme the
    // catalogue sets, the page keeps these.
    KitEnvironment::setOverrides(page, EnvironmentOverrides{.reduceMotion = true, .scanEffect = effect});
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(page);
    return holder;
}

// A real scan of the gallery computer's home folder (its startup volume's
// table, only the roots inside the home), as the home shows it.
QWidget* scannedHome() {
    std::vector<DiskVolume> volumes = startupOnly();
    return diskPage(volumes, [volumes](DiskScanState& scan) {
        if (volumes.empty()) return;
        const GalleryMachine& machine = GalleryMachine::shared();
        auto runner = machine.commands();
        auto environment = DiskScanner::Environment::live(*runner, QtFileTypes::shared(), machine.places());
        // Its disk's figures, not those of the disk its folder lies on.
        environment.readCapacity = [&machine](const std::string&) -> std::optional<VolumeCapacityReading> {
            const auto disk = machine.capacity("/");
            if (!disk) return std::nullopt;
            const auto available = static_cast<std::int64_t>(disk->availableBytes);
            return VolumeCapacityReading{static_cast<std::int64_t>(disk->totalBytes), {available, available}};
        };
        DiskScanner scanner(std::move(environment));
        std::vector<CategoryRoot> roots;
        const std::string home = machine.home() + "/";
        for (const CategoryRoot& root : scanner.categoryRoots(volumes.front()))
            if (root.path.starts_with(home)) roots.push_back(root);
        const DiskScanSnapshot snapshot = scanner.scan(volumes.front(), std::chrono::system_clock::now(), roots, {},
                                                       std::chrono::days(90), std::chrono::days(365));
        scan.applySnapshot(snapshot);
        scan.setLastScanned(std::chrono::system_clock::now() - 12min);
        scan.setPhase(DiskScanState::Phase::ready());
    });
}

// A disk 2 GB short of full, with a little of everything recorded.
QWidget* nearlyFullHome() {
    constexpr std::int64_t GB = 1'000'000'000;
    DiskVolume volume = recorded("0", "Studio", VolumeRole::startup, 256 * GB, 2 * GB);
    return diskPage({volume}, [](DiskScanState& scan) {
        DiskLedger ledger;
        ledger.capacityBytes = 256 * GB;
        ledger.freeSpace.importantUsageBytes = 2 * GB;
        ledger.freeSpace.posixBytes = 2 * GB;
        ledger.categories = {
            {DiskCategoryID::downloads, 38 * GB, 21 * GB, 1'204},
            {DiskCategoryID::trash, 9 * GB, 9 * GB, 312},
            {DiskCategoryID::systemData, 41 * GB, 6 * GB, 18'400},
            {DiskCategoryID::archives, 12 * GB, 4 * GB, 88},
            {DiskCategoryID::movies, 64 * GB, 2 * GB, 41},
            {DiskCategoryID::documents, 22 * GB, 0, 5'310},
            {DiskCategoryID::apps, 30 * GB, 0, 120},
        };
        scan.setLedger(ledger);
        scan.setLastScanned(std::chrono::system_clock::now() - 3min);
        scan.setPhase(DiskScanState::Phase::ready());
    });
}

FileCandidate recordedFile(const std::string& path, std::int64_t bytes, bool folder = false) {
    FileCandidate file;
    file.path = homeFolder() + path;
    file.name = path.substr(path.rfind('/') + 1);
    file.bytes = bytes;
    file.isDirectory = folder;
    return file;
}

// A review with a group of every kind of evidence, a pick and two files only
// the user can decide about; `confirmed` approves one and opens a band.
QWidget* recordedReview(bool confirmed) {
    constexpr std::int64_t MB = 1'000'000;
    auto* scan = new DiskScanState;
    DiskReviewPlan plan;
    plan.canBeDeleted = {
        {recordedFile("/Downloads/editor_2.4_amd64.deb", 182 * MB), EvidenceKind::alreadyInstalled},
        {recordedFile("/Downloads/editor_2.3_amd64.deb", 176 * MB), EvidenceKind::alreadyInstalled},
        {recordedFile("/.cache/old-player", 940 * MB, true), EvidenceKind::quietCache},
        {recordedFile("/.local/share/Trash/files/export.mov", 2'300 * MB), EvidenceKind::inTrash},
        {recordedFile("/.cache/thumbnails", 88 * MB, true), EvidenceKind::systemRecreates},
        {recordedFile("/Music/synced/album.flac", 412 * MB), EvidenceKind::copyElsewhere},
    };
    plan.chosenByYou = {recordedFile("/Videos/screen-recording.webm", 1'250 * MB)};
    plan.needsYou = {{recordedFile("/Documents/tax-2023.pdf", 3 * MB), {}},
                     {recordedFile("/Pictures/holiday-raw", 6'100 * MB, true), {}}};
    DiskSelection selection;
    if (confirmed) selection.approvedConcerns = {homeFolder() + "/Documents/tax-2023.pdf"};
    scan->setSelection(selection);
    scan->setReviewPlan(plan);
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(24, 24, 24, 24);
    auto* sheet = new DiskReviewSheet(*scan, [] { return nullptr; });
    scan->setParent(sheet);
    column->addWidget(sheet, 0, Qt::AlignHCenter | Qt::AlignTop);
    if (confirmed) {
        if (auto* band = sheet->findChild<ConfirmBand*>("alreadyInstalled")) band->setRevealed(true);
    }
    return holder;
}

// A deletion under way, and one that finished with a failure and files kept.
QWidget* removal(bool finished) {
    constexpr std::int64_t GB = 1'000'000'000;
    std::vector<DiskVolume> volumes = startupOnly();
    return diskPage(volumes, [finished](DiskScanState& scan) {
        DiskLedger ledger;
        ledger.capacityBytes = 500 * GB;
        ledger.freeSpace.importantUsageBytes = 48 * GB;
        scan.setLedger(ledger);
        scan.setPhase(DiskScanState::Phase::ready());
        CleanRecord record;
        record.finishedAt = std::chrono::system_clock::now() - 24h * 70;
        record.bytesRemoved = 12 * GB;
        scan.setHistory(CleanHistory{{record}});
        RemovalProgress run;
        run.total = 1'240;
        run.removed = finished ? 1'236 : 412;
        run.bytesRemoved = finished ? 9'420'000'000 : 3'180'000'000;
        run.currentPath = finished ? "" : homeFolder() + "/.cache/old-player/shader-cache/0a/4f1c.bin";
        if (finished) {
            run.failures = {"/Library/Caches/com.vendor.agent/blob", homeFolder() + "/Downloads/locked.iso"};
            run.alreadyGone = {homeFolder() + "/Downloads/moved.zip", homeFolder() + "/Downloads/moved-2.zip"};
        }
        scan.setReviewKeptCount(finished ? 1 : 0);
        scan.setRemoval(run);
    });
}

// The places the system keeps closed, as the page surveys them: a small
// recorded home (a desktop with nothing sized, documents, downloads, another
// person's home), waited for so the rows show.
QWidget* permissionPage() {
    auto* tree = new QTemporaryDir;
    const QString root = tree->path();
    const auto write = [&root](const QString& relative, int bytes) {
        const QString path = root + QStringLiteral("/") + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(QByteArray(bytes, 'x'));
    };
    QDir().mkpath(root + QStringLiteral("/Users/ada/Desktop"));
    write(QStringLiteral("Users/ada/Documents/thesis.pdf"), 3'400'000);
    write(QStringLiteral("Users/ada/Downloads/editor.deb"), 1'200'000);
    QDir().mkpath(root + QStringLiteral("/Users/bob"));
    Places::Sources sources;
    sources.home = (root + QStringLiteral("/Users/ada")).toStdString();
    sources.systemRoot = root.toStdString();
    sources.mountTableRoot = root.toStdString();
    sources.uid = ::getuid();
    auto* places = new Places(sources);
    auto* page = new DiskPermissionView(*places, {});
    QObject::connect(page, &QObject::destroyed, [tree, places] {
        delete places;
        delete tree;
    });
    page->resize(kPageSize);
    page->show();
    QElapsedTimer waited;
    waited.start();
    while (page->probing() && waited.elapsed() < 10'000) QApplication::processEvents(QEventLoop::AllEvents, 50);
    return page;
}

// All Files over the real home scan, with the toolbar the window would show above it.
QWidget* allFiles() {
    QWidget* page = scannedHome();
    auto* section = qobject_cast<DiskSectionView*>(page);
    if (!section) return page;
    auto* holder = new QWidget;
    KitEnvironment::setOverrides(holder, EnvironmentOverrides{.reduceMotion = true});
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new PageChromeBar;
    column->addWidget(bar);
    column->addWidget(section, 1);
    // One search of the user's own, and "Big files" ticked, so the rail and the search field show both.
    if (auto* scan = section->findChild<DiskScanState*>()) {
        ScanBook book;
        book.save(Scan{UUID::random(), "Caches over 100 MB", {}, {Criterion{UUID::random(), ScanAttribute::size,
                       ScanComparator::over, ScanValue::bytes(100'000'000)}}, ScanMatch::all, ScanOrigin::user});
        scan->setScans(book);
    }
    section->push(DiskRoute::allFiles(DiskAllLens::everything));
    bar->setPage(section);
    bar->setTitle(DiskSectionView::titleOf(section->routes().back()));
    auto* view = qobject_cast<DiskAllFilesView*>(section->topScreen());
    QElapsedTimer waited;
    waited.start();
    while (view && waited.elapsed() < 20'000 && !(view->hasComposed() && view->browser()->hasResolved()))
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (view) {
        const int applied = view->compositionsApplied();
        view->setRailSelection({Scan::wholeVolume().id, {Scan::bigFiles().id}});
        while (waited.elapsed() < 40'000 && view->compositionsApplied() == applied)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    const qint64 settled = waited.elapsed() + 500;
    while (waited.elapsed() < settled) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return holder;
}

}  // namespace

std::vector<Screen> diskScreens() {
    return {
        {"disk-picker",
         [] {
             std::vector<DiskVolume> volumes = startupOnly();
             volumes.push_back(recorded("1", "Photos stick", VolumeRole::removable, 64'000'000'000, 21'000'000'000));
             return diskPage(volumes, [](DiskScanState& scan) {
                 scan.setLastScanned(std::chrono::system_clock::now() - 26h);
                 scan.setShowingPicker(true);
             });
         },
         kPageSize},
        {"disk-picker-rows",
         [] { return diskPage(tenVolumes(), [](DiskScanState& scan) { scan.setShowingPicker(true); }); }, kPageSize},
        {"disk-launch", [] { return diskPage(startupOnly(), {}); }, kPageSize},
        {"disk-scan-failed",
         [] {
             return diskPage(startupOnly(), [](DiskScanState& scan) {
                 scan.setPhase(DiskScanState::Phase::failed("The disk was disconnected while it was being read."));
             });
         },
         kPageSize},
        {"disk-home", [] { return scannedHome(); }, kPageSize},
        {"disk-home-rescue", [] { return nearlyFullHome(); }, kPageSize},
        {"disk-system-data",
         [] {
             QWidget* page = scannedHome();
             if (auto* section = qobject_cast<DiskSectionView*>(page))
                 section->push(DiskRoute::category(DiskCategoryID::systemData));
             return page;
         },
         kPageSize},
        {"disk-permission", [] { return permissionPage(); }, kPageSize},
        {"disk-all-files", [] { return allFiles(); }, QSize(1280, 860)},
        {"disk-review", [] { return recordedReview(false); }, kPageSize},
        {"disk-delete-confirm", [] { return recordedReview(true); }, kPageSize},
        {"disk-removing", [] { return removal(false); }, kPageSize},
        {"disk-freed", [] { return removal(true); }, kPageSize},
        {"disk-scanning", [] { return scanning(ScanEffect::automatic); }, kPageSize},
        {"disk-scanning-light", [] { return scanning(ScanEffect::light); }, kPageSize},
        {"disk-scanning-dark", [] { return scanning(ScanEffect::dark); }, kPageSize},
        {"disk-scanning-off", [] { return scanning(ScanEffect::off); }, kPageSize},
    };
}

}  // namespace vantry
