/*
 * Supplies the gallery's Clean screens as named builders, each returning a ready widget. Builders
 * that need a clean service take a LiveClean, which is kept in a static and so shared by the
 * screens that use it. They run or reuse its look of the machine, then wrap a page, panel or sheet
 * in a holder. Services and motion settings go on the inner widget, because the catalog sets the
 * scheme on the outer one. The sample home must be laid out before its folder path is read, and a
 * search query set on a shared review stays there for the next screen.
 */
#include "gallery/CleanScreens.h"

#include "clean/CleanFleet.h"
#include "clean/views/RemovalRecordView.h"
#include "gallery/GalleryMachine.h"
#include "clean/CleanLedgerStore.h"
#include "clean/services/CleanService.h"
#include "app/services/VantryModel.h"
#include "app/views/BuildAwarePanel.h"
#include "clean/views/CleanAboutSheet.h"
#include "clean/views/CleanPreviewSheet.h"
#include "clean/views/CleanReceiptCard.h"
#include "clean/views/CleanSectionView.h"
#include "clean/views/PlungeCommitSheet.h"
#include "platform/CommandRunner.h"
#include "quicktools/views/QuickPlungePanel.h"
#include "app/services/AutopilotState.h"
#include "model/services/AppServices.h"
#include "platform/Places.h"
#include "platform/PreferenceDomain.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/PageChromeBar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <memory>
#include <thread>

namespace vantry {

namespace {

// Size of the full-page screens; panels and sheets give their own size or leave it empty.
constexpr QSize kPageSize{1080, 820};

// Holds one target's look open for a few seconds (or until stopped), so a
// screen can show a look of this machine while it runs.
class HeldDetector final : public CleanTargetDetector {
public:
    using CleanTargetDetector::CleanTargetDetector;
    // Sleeps in 20 ms steps instead of one 5 second sleep, so a stop request is noticed within
    // about one step. The steady clock keeps the hold the same length if the wall clock is
    // changed.
    CleanDetection detect(const CleanScanContext&, std::stop_token stop) const override {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!stop.stop_requested() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // An empty list of findings, so the held target adds nothing to the look once it ends.
        return std::vector<CleanFinding>{};
    }
};

// A clean service over the gallery's computer (its home, its system root,
// its process table, its disk), read only: its ledgers live in a domain of
// the gallery's own, so no keep list or scan record of a user's is read or
// written. Full Disk Access counts as granted on Linux.
struct LiveClean {
    // Owns the service that services.clean points to. Members are destroyed in reverse order, so
    // services goes before the object it points at.
    std::unique_ptr<CleanService> service;
    AppServices services;

    // Builds the service from parts without starting a look. With no home given it uses the
    // gallery machine's; with held set, one target stays open for a few seconds. Callers that
    // should not share ledgers must pass different domain names.
    static LiveClean over(const std::string& domainName, std::optional<std::string> home = std::nullopt,
                          bool held = false) {
        LiveClean made;
        CleanServiceParts parts;
        parts.ledgers = std::make_shared<CleanLedgerStore>(std::make_shared<PreferenceDomain>(domainName));
        // Scan durations are dropped, so a gallery run leaves no timings behind through this hook.
        parts.recordScanDurations = [](const auto&) {};
        parts.helperApproved = [] { return false; };
        parts.readsOtherAppData = [] { return true; };
        const GalleryMachine& machine = GalleryMachine::shared();
        // Asks for the process list at each call and keeps to the current user's id. The captured
        // reference is to the shared machine, not to a local, so the lambda may outlive this
        // function.
        parts.runningBundleIDs = [&machine] { return CleanScanner::runningBundleIDs(machine.processes(), ::getuid()); };
        parts.freeSpace = [&machine]() -> std::optional<std::int64_t> {
            // With no capacity known for the root, the answer is nullopt and not zero, which would
            // read as a full disk.
            const auto disk = machine.capacity("/");
            if (!disk) return std::nullopt;
            return static_cast<std::int64_t>(disk->availableBytes);
        };
        parts.homeDirectory = home.value_or(machine.home());
        // A home of its own keeps the gallery computer's system root.
        Places::Sources sources;
        // Home and system root are set separately: the sample look reads a temporary folder as its
        // home while the system paths and mount table still come from the gallery machine.
        sources.home = parts.homeDirectory;
        sources.systemRoot = machine.root();
        sources.mountTableRoot = machine.root();
        sources.uid = ::getuid();
        // Held by shared pointer and captured by value in the detector lambdas, so the places live
        // as long as the service can still ask for its fleet.
        auto places = std::make_shared<const Places>(sources);
        parts.places = places;
        parts.detectors = [places] { return CleanFleet::standard(*places); };
        if (held) {
            parts.detectors = [places] {
                CleanDetectorFleet fleet = CleanFleet::standard(*places);
                // The standard detector for this target is taken out before the held one goes in,
                // so the target has one detector and not two. looking() counts on this: with the
                // other targets done, exactly one is left open.
                std::erase_if(fleet, [](const auto& detector) { return detector->target() == CleanTarget::deviceFirmware; });
                fleet.push_back(std::make_shared<HeldDetector>(CleanTarget::deviceFirmware));
                return fleet;
            };
        }
        made.service = std::make_unique<CleanService>(std::move(parts));
        // A raw pointer to the heap object. Returning LiveClean moves the unique_ptr but not the
        // service itself, so the pointer stays good.
        made.services.clean = made.service.get();
        return made;
    }

    // A look of the gallery computer's home.
    static LiveClean& shared() {
        static LiveClean live = over("com.dunmarrow.vantry.gallery.clean");
        return live;
    }

    // A look of the gallery computer that is still running.
    static LiveClean& running() {
        static LiveClean live = over("com.dunmarrow.vantry.gallery.clean.running", std::nullopt, true);
        return live;
    }

    // A function-local static, filled in by sampleHome() while it lays out its files. Call
    // sampleHome() before reading the path through sampleFolder().
    static std::string& sampleFolderPath() {
        static std::string path;
        return path;
    }
    static std::string sampleFolder() { return sampleFolderPath(); }

    // A look of a small home of real files made for the screens, removed
    // when the gallery ends: caches of a few apps, old logs, a download that
    // never finished, an installer and something in the Trash.
    static LiveClean& sampleHome() {
        // Constructed before the service below and therefore destroyed after it, so the service is
        // gone by the time the folder and its files are removed.
        static QTemporaryDir folder;
        // The initializer runs once, on the first call. It writes the files first and builds the
        // service last, and later calls get the same home, service and finished look.
        static LiveClean live = [] {
            const std::string home = folder.path().toStdString();
            sampleFolderPath() = home;
            const auto daysAgo = [](int days) {
                return std::chrono::system_clock::now() - std::chrono::hours(24 * days);
            };
            // Creates the parent folders, fills the file with the given number of bytes and then
            // sets its age. The path is relative to the sample home.
            const auto write = [&home](const std::string& relative, std::size_t bytes,
                                       std::chrono::system_clock::time_point when) {
                const std::filesystem::path path = std::filesystem::path(home) / relative;
                std::filesystem::create_directories(path.parent_path());
                // The stream is a temporary, closed at the end of this statement. That matters for
                // the next step: a write flushed after the times were set would make the file look
                // new again.
                std::ofstream(path, std::ios::binary) << std::string(bytes, 'v');
                const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
                // The first entry is the access time and the second the modification time. Both
                // get the same whole second, so a file written with daysAgo(12) appears untouched
                // for 288 hours.
                const timespec times[2] = {{seconds, 0}, {seconds, 0}};
                ::utimensat(AT_FDCWD, path.c_str(), times, 0);
            };
            const auto now = std::chrono::system_clock::now();
            // The five cache files add up to 13,670,000 bytes and are dated now; the logs,
            // downloads and trashed file below are given ages from 3 to 40 days.
            write(".cache/org.example.PhotoViewer/thumbnails/cache-0.bin", 3'400'000, now);
            write(".cache/org.example.PhotoViewer/thumbnails/cache-1.bin", 2'100'000, now);
            write(".cache/org.example.Maps/tiles/z12.db", 6'800'000, now);
            write(".cache/org.example.Notes/index.db", 420'000, now);
            write(".cache/example-music/artwork/album.jpg", 950'000, now);
            write(".local/state/org.example.Maps/maps.log", 1'200'000, daysAgo(12));
            write(".local/state/example-music/player.log", 380'000, daysAgo(30));
            write("Downloads/holiday-video.mp4.part", 8'500'000, daysAgo(20));
            write("Downloads/example-editor_2.4_amd64.deb", 5'300'000, daysAgo(40));
            write(".local/share/Trash/files/old-report.pdf", 1'900'000, daysAgo(3));
            std::ofstream(home + "/.local/share/Trash/info/old-report.pdf.trashinfo")
                << "[Trash Info]\nPath=" << home << "/Documents/old-report.pdf\nDeletionDate=2026-01-01T10:00:00\n";
            // A zip of a few real files, listed by the preview.
            write("Projects/site/index.html", 4'200, now);
            write("Projects/site/style.css", 1'800, now);
            write("Projects/site/images/logo.png", 12'000, now);
            // The -j option stores bare names, so the archive holds index.html, style.css and
            // logo.png with no folders. zip does not create the target's folder; Downloads exists
            // already because of the earlier writes.
            runCommand("/usr/bin/zip", {"-j", "-q", home + "/Downloads/site-backup.zip", home + "/Projects/site/index.html",
                                        home + "/Projects/site/style.css", home + "/Projects/site/images/logo.png"},
                       30.0);
            return over("com.dunmarrow.vantry.gallery.clean.sample", home);
        }();
        return live;
    }

    // Waits (events running) until `done` or the time runs out.
    static void waitFor(const std::function<bool()>& done, int milliseconds) {
        // The condition is tested before the time, so one that already holds returns at once
        // without handling events. Running out of time is not reported: the caller goes on with
        // whatever state there is. Each pass handles events for at most about 20 ms.
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // A look that has been running for a moment.
    void looking() {
        // Starts a look only if none is running and none has finished, so repeated calls do not
        // restart it.
        if (!service->isScanning() && !service->snapshot()) service->startScan();
        // Waits until at most one target is open, which is the held one once the others are done.
        // The 3 second limit is shorter than the 5 second hold, so on the first call the look is
        // still running when the page is built.
        waitFor([this] { return service->scanProgress() && service->scanProgress()->openTargets <= 1; }, 3'000);
    }

    // A finished look.
    void looked() {
        // A finished look is reused, so only the first screen over a given service pays for the
        // scan.
        if (!service->isScanning() && !service->snapshot()) service->startScan();
        // Up to two minutes, since this may be a look over a whole real home. Events are handled
        // meanwhile, so the window system and queued calls are served.
        waitFor([this] { return !service->isScanning(); }, 120'000);
    }
};

// The page under its toolbar. The page takes the services; the holder takes
// the scheme the catalog sets.
QWidget* pageWithChrome(AppServices* services) {
    // The holder owns everything through its layout, so deleting it deletes the bar and the page.
    // The services are only pointed to and must outlive the widget, which is why callers pass
    // those of a static LiveClean.
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new PageChromeBar;
    bar->setTitle(QObject::tr("Clean"));
    auto* page = new CleanSectionView;
    // A still: parts that rise into place on showing are drawn in place.
    KitEnvironment::setOverrides(page, EnvironmentOverrides{.reduceMotion = true, .services = services});
    // The bar is told which page it serves, but the page is placed in the column below it. Stretch
    // 1 gives the page all the height the bar leaves.
    bar->setPage(page);
    column->addWidget(bar);
    column->addWidget(page, 1);
    return holder;
}

// Quick Plunge's panel on its own, as the digest's record sheet holds it.
// The services go on an inner holder: the catalog sets the scheme on the outer one.
QWidget* quickPlunge(AppServices* services) {
    auto* holder = new QWidget;
    auto* outer = new QVBoxLayout(holder);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(20, 20, 20, 20);
    column->addWidget(new QuickPlungePanel({}));
    column->addStretch(1);
    KitEnvironment::setOverrides(inner, EnvironmentOverrides{.services = services});
    outer->addWidget(inner);
    return holder;
}

// A folder of the gallery's computer's cache with a few entries, else the
// sample home's.
std::string someCacheFolder() {
    namespace fs = std::filesystem;
    // With an error code the iterator does not throw when the cache folder is missing or
    // unreadable; the loop is then empty and the sample home is used.
    std::error_code error;
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(fs::path(GalleryMachine::shared().home()) / ".cache", error)) {
        if (entry.is_directory(error)) folders.push_back(entry.path());
    }
    // Directory order is unspecified, so sorting makes the choice the same on each run while the
    // folders are unchanged.
    std::sort(folders.begin(), folders.end());
    for (const fs::path& folder : folders) {
        // Counts direct entries only, files and folders alike. A folder that cannot be opened sets
        // the error and is passed over; a successful open clears the error left by the one before.
        const auto count = std::distance(fs::directory_iterator(folder, error), fs::directory_iterator());
        if (!error && count >= 3) return folder.string();
    }
    LiveClean::sampleHome();
    // sampleHome() has just filled in the path. This folder is taken without the count of three:
    // its one direct entry is the thumbnails folder, which holds two files.
    return LiveClean::sampleFolder() + "/.cache/org.example.PhotoViewer";
}

// The sheet as it stands once what is inside has been read.
QWidget* loadedPreview(const CleanFinding& finding) {
    // Any finding is previewed against the sample home's service and review, even when its path
    // lies in the gallery machine's home. No look is needed first.
    LiveClean& live = LiveClean::sampleHome();
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    auto* sheet = new CleanPreviewSheet(finding, live.service->review(), live.service.get(), [] {});
    column->addWidget(sheet);
    KitEnvironment::setOverrides(sheet, EnvironmentOverrides{.reduceMotion = true});
    // The holder is shown while the sheet reads, then hidden again, so the caller gets a hidden
    // widget whose contents are loaded. After 10 seconds it is returned as it stands. The extra
    // round of events lets updates queued by the load take effect first.
    holder->show();
    LiveClean::waitFor([sheet] { return sheet->isLoaded(); }, 10'000);
    QApplication::processEvents();
    holder->hide();
    return holder;
}

// Makes a finding by hand, without a look; fields not set here keep their defaults. The size is
// what the caller says and is not measured from the path.
CleanFinding findingAt(CleanTarget target, const std::string& path, std::int64_t bytes, CleanEvidence evidence) {
    CleanFinding made;
    made.target = target;
    made.path = path;
    // Keeps what follows the last slash, so "/Downloads/site-backup.zip" gives "site-backup.zip".
    // With no slash, rfind returns npos, adding 1 wraps to 0, and the whole path is the name.
    made.displayName = path.substr(path.rfind('/') + 1);
    made.bytes = bytes;
    made.evidence = std::move(evidence);
    return made;
}

// The fixed width includes the margins: at 900 the content gets 900 - 2 * 24 = 852. The stretch
// takes spare height, so the content stays at the top.
QWidget* padded(QWidget* content, int width) {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(24, 24, 24, 24);
    column->addWidget(content);
    column->addStretch(1);
    holder->setFixedWidth(width);
    return holder;
}

}  // namespace

// Only collects the builders; no look starts and no sample file is written until a builder is
// called. An entry is a name, a builder and a size.
std::vector<Screen> cleanScreens() {
    std::vector<Screen> screens;
    screens.push_back({"clean-first-look",
                       [] {
                           // A service that has not looked yet.
                           static LiveClean fresh = LiveClean::over("com.dunmarrow.vantry.gallery.clean.first");
                           // The service is static because the page keeps using it after this
                           // builder returns. It has its own domain and no call to looked(), so
                           // other screens' looks do not reach it.
                           return pageWithChrome(&fresh.services);
                       },
                       kPageSize});
    screens.push_back({"clean-scanning",
                       [] {
                           // Uses the service with the held target, apart from shared(), so this
                           // unfinished look never stands in for the finished one the review
                           // shows.
                           LiveClean& live = LiveClean::running();
                           live.looking();
                           return pageWithChrome(&live.services);
                       },
                       kPageSize});
    screens.push_back({"clean-review",
                       [] {
                           LiveClean& live = LiveClean::shared();
                           live.looked();
                           // The review lives as long as its service, so a query typed on an
                           // earlier page would still be filtering; it is cleared first.
                           live.service->review().setQuery("");
                           return pageWithChrome(&live.services);
                       },
                       kPageSize});
    screens.push_back({"clean-quick-plunge",
                       [] {
                           // Quick Plunge's panel over the gallery computer's last look.
                           LiveClean& live = LiveClean::shared();
                           live.looked();
                           return quickPlunge(&live.services);
                       },
                       {600, 640}});
    screens.push_back({"clean-quick-plunge-sample-home",
                       [] {
                           LiveClean& live = LiveClean::sampleHome();
                           live.looked();
                           return quickPlunge(&live.services);
                       },
                       {600, 640}});
    screens.push_back({"clean-review-sample-home",
                       [] {
                           LiveClean& live = LiveClean::sampleHome();
                           live.looked();
                           return pageWithChrome(&live.services);
                       },
                       kPageSize});
    screens.push_back({"clean-preview",
                       [] {
                           const std::string folder = someCacheFolder();
                           // The 48,000,000 bytes are a set figure for the sheet, not the size of
                           // the folder that was picked.
                           return loadedPreview(findingAt(CleanTarget::appCaches, folder, 48'000'000,
                                                          CleanEvidence::of(CleanEvidence::Case::regenerableBySystem)));
                       },
                       {}});
    screens.push_back({"clean-preview-zip",
                       [] {
                           // Called for its effect: it writes the archive and fills in the path
                           // that sampleFolder() returns in the next statement.
                           LiveClean::sampleHome();
                           return loadedPreview(findingAt(CleanTarget::largeOldFiles,
                                                          LiveClean::sampleFolder() + "/Downloads/site-backup.zip",
                                                          21'000, CleanEvidence::staleFor(420)));
                       },
                       {}});
    screens.push_back({"clean-about",
                       [] {
                           LiveClean& live = LiveClean::sampleHome();
                           live.looked();
                           // Clears a query that clean-review-empty-filter may have left on this
                           // shared review before its bands are read.
                           live.service->review().setQuery("");
                           const auto& bands = live.service->review().bands();
                           CleanReviewSection section;
                           for (const auto& band : bands) {
                               for (const auto& each : band.sections) {
                                   // The section is copied out of the bands. If the look has no
                                   // such section, the sheet is given a default one.
                                   if (each.target == CleanTarget::appCaches) section = each;
                               }
                           }
                           return static_cast<QWidget*>(
                               new CleanAboutSheet(section, live.service->review(), live.service.get(), [] {}));
                       },
                       {}});
    screens.push_back({"clean-receipt",
                       [] {
                           LiveClean& live = LiveClean::sampleHome();
                           live.looked();
                           // A recorded receipt: two kinds of failure and a disk slow to show the space.
                           CleanReceipt receipt;
                           // The figures are chosen to disagree: free space rises from 40 to 41
                           // billion bytes, 1 billion in all, while the first freed figure is 1.24
                           // billion. That gap is the slow disk case.
                           receipt.freed = {1'240'000'000, 86'000'000};
                           receipt.trashed = {420'000'000, 0};
                           receipt.itemCount = 37;
                           // Two failures share one reason and the third has another, so the card
                           // has both a repeated and a single reason to show.
                           receipt.failures = {{"1", CleanTarget::appCaches, "Editor", CleanFailureReason::inUse},
                                               {"2", CleanTarget::appCaches, "Mail", CleanFailureReason::inUse},
                                               {"3", CleanTarget::appLogs, "Viewer", CleanFailureReason::notPermitted}};
                           receipt.freeSpaceBefore = 40'000'000'000;
                           receipt.freeSpaceAfter = 41'000'000'000;
                           return padded(new CleanReceiptCard(receipt, {CleanComparison{CleanComparison::Photos{378}}},
                                                              [] {}, [] {}, live.service->snapshot()->findings),
                                         900);
                       },
                       {}});
    screens.push_back({"clean-record",
                       [] {
                           // A recorded history: a week of cleans, the newest opened.
                           const auto ago = [](std::chrono::hours hours) { return std::chrono::system_clock::now() - hours; };
                           const auto made = [](Date finished, int files, std::int64_t bytes,
                                                std::vector<DiskCategoryID> categories, std::vector<CleanTarget> targets,
                                                std::map<EvidenceKind, int> evidence) {
                               CleanRecord record;
                               record.id = UUID::random();
                               record.finishedAt = finished;
                               record.fileCount = files;
                               record.bytesRemoved = bytes;
                               record.categories = std::move(categories);
                               record.cleanTargets = std::move(targets);
                               record.evidence = std::move(evidence);
                               return record;
                           };
                           using enum DiskCategoryID;
                           // Records run from oldest to newest, at 216, 26 and 1 hours ago. Where
                           // evidence is given its counts add up to the file count: 3 + 211 = 214
                           // and 1,200 + 104 + 2 = 1,306. The middle record has clean targets in
                           // place of categories and no evidence.
                           CleanHistory history{{
                               made(ago(std::chrono::hours(24 * 9)), 214, 1'870'000'000, {downloads, archives}, {},
                                    {{EvidenceKind::alreadyInstalled, 3}, {EvidenceKind::inTrash, 211}}),
                               made(ago(std::chrono::hours(26)), 48, 96'000'000, {},
                                    {CleanTarget::appLogs, CleanTarget::trash}, {}),
                               made(ago(std::chrono::hours(1)), 1'306, 2'450'000'000,
                                    {systemData, apps, trash, downloads, other}, {},
                                    {{EvidenceKind::quietCache, 1'200}, {EvidenceKind::systemRecreates, 104},
                                     {EvidenceKind::inTrash, 2}}),
                           }};
                           auto* view = new RemovalRecordView(history, [] {});
                           // The ids are random on each build, so the one to open is read back
                           // from the history. The last record is the newest; keep that order when
                           // adding records.
                           view->toggle(history.records.back().id);
                           return static_cast<QWidget*>(view);
                       },
                       {}});
    screens.push_back({"clean-record-empty",
                       [] { return static_cast<QWidget*>(new RemovalRecordView(CleanHistory{}, [] {})); },
                       {}});
    screens.push_back({"clean-plunge",
                       [] {
                           LiveClean& live = LiveClean::sampleHome();
                           live.looked();
                           // The sheet takes the services; its holder the catalog's scheme.
                           auto* holder = new QWidget;
                           auto* column = new QVBoxLayout(holder);
                           column->setContentsMargins(0, 0, 0, 0);
                           auto* sheet = new PlungeCommitSheet([] { return 120.0; }, [] {});
                           KitEnvironment::setOverrides(
                               sheet, EnvironmentOverrides{.reduceMotion = true, .services = &live.services});
                           column->addWidget(sheet);
                           return holder;
                       },
                       {}});
    for (const auto& [name, phase] : {std::pair{"build-aware", BuildPhase::watching},
                                      std::pair{"build-aware-running", BuildPhase::running}}) {
        // A plain copy for the lambda to capture by value, since the builder runs after the loop
        // and its list are gone.
        const BuildPhase shown = phase;
        screens.push_back({name,
                           [shown] {
                               auto* model = new VantryModel;
                               // The phase is set before the panel is built, so the panel starts
                               // out in it.
                               model->autopilot().setBuildPhase(shown);
                               auto* panel = new BuildAwarePanel(*model);
                               // The panel only refers to the model, so it is made the model's
                               // parent: the model lives as long as the panel and is deleted with
                               // it, after the panel's own destructor has run.
                               model->setParent(panel);
                               return static_cast<QWidget*>(panel);
                           },
                           QSize(460, 560)});
    }
    screens.push_back({"clean-review-empty-filter",
                       [] {
                           LiveClean& live = LiveClean::sampleHome();
                           live.looked();
                           // A text meant to match nothing, which brings up the empty result. It
                           // stays on the review that the other sample home screens share.
                           live.service->review().setQuery("no such thing on this computer");
                           return pageWithChrome(&live.services);
                       },
                       kPageSize});
    return screens;
}

}  // namespace vantry
