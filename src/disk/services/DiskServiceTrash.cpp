// The Trash: its figure kept current without re-reading an unchanged folder,
// and its emptying, locally and through the helper, with one sentence at the end.
#include "disk/services/DiskService.h"
#include "disk/services/BinReadingSink.h"
#include "disk/services/DiskState.h"
#include "helper/services/PrivilegedRemoving.h"

#include <sys/stat.h>

namespace vantry {

namespace {

// The latest modification of the Trash's folders; none when none can be read.
std::optional<Date> latestChange(const std::vector<std::string>& folders) {
    std::optional<Date> latest;
    for (const auto& folder : folders) {
        struct stat info {};
        if (::stat(folder.c_str(), &info) != 0) continue;
        auto since = std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec);
        Date changed(std::chrono::duration_cast<Date::duration>(since));
        if (!latest || changed > *latest) latest = changed;
    }
    return latest;
}

TrashCan::Result together(const std::vector<TrashCan::Result>& results) {
    TrashCan::Result all;
    for (const auto& one : results) {
        all.freedBytes += one.freedBytes;
        all.needsAdministrator.insert(all.needsAdministrator.end(), one.needsAdministrator.begin(),
                                      one.needsAdministrator.end());
        all.failed.insert(all.failed.end(), one.failed.begin(), one.failed.end());
        all.went.insert(all.went.end(), one.went.begin(), one.went.end());
        all.linked.insert(all.linked.end(), one.linked.begin(), one.linked.end());
        all.couldNotRead = all.couldNotRead || one.couldNotRead;
        if (!all.readFailure) all.readFailure = one.readFailure;  // the first Trash that refused says why
    }
    return all;
}

}  // namespace

void DiskService::binTick() {
    if (disk_.trash().emptyingTrash() || binRereadInFlight_) return;
    binRereadInFlight_ = true;
    runRereadBinIfChanged(QPointer(this));
}

QCoro::Task<std::optional<BenchFolder>> DiskService::measureBin(QPointer<DiskService> self,
                                                                 std::vector<std::string> folders) {
    auto measure = self->parts_.measureTrash;
    auto pending = self->offMain_.run(QualityOfService::utility, [measure, folders] { return measure(folders); });
    co_return co_await pending;
}

namespace {

// The folders (read from the mount table) and their stamp, off the main thread.
auto binFoldersAndStamp(std::function<std::vector<std::string>()> listFolders) {
    return [listFolders = std::move(listFolders)] {
        auto folders = listFolders();
        auto stamp = latestChange(folders);
        return std::pair(std::move(folders), stamp);
    };
}

}  // namespace

QCoro::Task<> DiskService::runRereadBinIfChanged(QPointer<DiskService> self) {
    // Nobody waits on the tick's look: it takes a utility thread, awake for
    // the other ticks, rather than starting a user-initiated one every time.
    auto stamping = self->offMain_.run(QualityOfService::utility, binFoldersAndStamp(self->parts_.trashFolders));
    auto [folders, stamp] = co_await stamping;
    if (!self) co_return;
    // The first tick reads whatever the stamp: a computer with no Trash yet
    // has no stamp, and its Trash card would wait for good.
    if (self->binRead_ && stamp == self->binReadStamp_) {
        self->binRereadInFlight_ = false;
        co_return;
    }
    auto measuring = measureBin(self, std::move(folders));
    auto reading = co_await measuring;
    if (!self) co_return;
    if (!reading) {
        self->log_.notice("the bin changed and would not be read \u2014 the figure on screen stands rather than flapping");
    } else {
        self->publishBinReading(reading, stamp);
    }
    self->binRereadInFlight_ = false;
}

void DiskService::readBin() { runReadBin(QPointer(this)); }

QCoro::Task<> DiskService::runReadBin(QPointer<DiskService> self) {
    self->binRereadInFlight_ = true;
    auto stamping = self->offMain_.run(QualityOfService::userInitiated, binFoldersAndStamp(self->parts_.trashFolders));
    auto [folders, stamp] = co_await stamping;
    if (!self) co_return;
    auto measuring = measureBin(self, std::move(folders));
    auto reading = co_await measuring;
    if (!self) co_return;
    self->publishBinReading(reading, stamp);
    self->binRereadInFlight_ = false;
}

void DiskService::publishBinReading(const std::optional<BenchFolder>& reading, std::optional<Date> stamp) {
    binReadStamp_ = stamp;
    binRead_ = true;
    if (reading) {
        log_.notice("the bin now reads {} item(s), {} bytes", reading->itemCount, reading->bytes);
    } else {
        log_.notice("the bin was read and would not open");
    }
    animate(1, [&] {
        overview_.setTrash(reading);
        overview_.setBinReadAt(std::chrono::system_clock::now());
    });
}

void DiskService::emptyTrash() {
    auto& disk = disk_;
    // One emptying at a time: a second request while one runs joins it.
    if (disk.trash().emptyingTrash()) {
        log_.notice("the Trash is already being emptied; the request joins that run");
        return;
    }
    disk.trash().setEmptyingTrash(true);
    disk.trash().setBinNeedsGrant(std::nullopt);
    if (parts_.freeFlow && parts_.healthScore) parts_.freeFlow->setPreActionHealth(parts_.healthScore());
    runEmptyTrash(QPointer(this), parts_.trashFolders());
}

QCoro::Task<> DiskService::runEmptyTrash(QPointer<DiskService> self, std::vector<std::string> folders) {
    auto empty = self->parts_.emptyTrashFolder;
    auto pending = self->offMain_.run(QualityOfService::userInitiated, [empty, folders] {
        std::vector<TrashCan::Result> results;
        for (const auto& folder : folders) results.push_back(empty(folder));
        return together(results);
    });
    TrashCan::Result local = co_await pending;
    if (!self) co_return;
    auto passing = emptyTrashViaHelper(self, local.needsAdministrator);
    TrashHelperPass helper = co_await passing;
    if (!self) co_return;
    auto& disk = self->disk_;
    disk.trash().setEmptyingTrash(false);
    disk.trash().setEmptyTrashPromptGB(std::nullopt);
    if (self->parts_.refreshDiskSpace) self->parts_.refreshDiskSpace();

    auto report = TrashEmptyReport::of(local, helper, self->parts_.places ? self->parts_.places->home() : std::string());
    // What the helper took is not listed by item; the pages hear of what went here.
    self->tellRemovals(kTrashSource, local.went);
    if (report.freedBytes > 0 && self->parts_.freeFlow) {
        if (auto before = self->parts_.freeFlow->takePreActionHealth()) {
            self->parts_.freeFlow->reportHealthAfterAction(*before);
        }
    }
    if (report.needsGrant) disk.trash().setBinNeedsGrant(report.needsGrant);
    self->toast(report.text, report.style, report.icon);
    self->readBin();
}

QCoro::Task<TrashHelperPass> DiskService::emptyTrashViaHelper(QPointer<DiskService> self,
                                                              std::vector<TrashCan::Blocked> blocked) {
    if (blocked.empty() || !self) co_return TrashHelperPass{};
    const int count = static_cast<int>(blocked.size());
    if (!self->helperApproved()) {
        self->log_.notice("{} item(s) in the Trash need the helper, and it is not approved", count);
        co_return TrashHelperPass::notApproved(count);
    }
    std::vector<std::string> paths;
    for (const auto& item : blocked) paths.push_back(item.path);
    auto asked = self->parts_.privilegedRemover->removeViaHelper(std::move(paths), PrivilegedRemoval::Target::trashItem);
    auto answers = co_await asked;
    if (!self) co_return TrashHelperPass::after(blocked, std::nullopt);
    if (!answers) {
        self->log_.error("the helper never answered about {} item(s)", count);
        co_return TrashHelperPass::after(blocked, std::nullopt);
    }
    auto tally = HelperRemovalTally::of(blocked, *answers);
    for (const auto& problem : tally.declined) self->log_.error("the helper declined a Trash item: {}", pub(problem));
    co_return TrashHelperPass::after(blocked, answers);
}

}  // namespace vantry
