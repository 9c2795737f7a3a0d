#include "disk/services/DiskTrashUpkeep.h"

#include "clean/TrashDetector.h"
#include "disk/services/BinReadingSink.h"
#include "disk/services/DiskRemovalNotices.h"
#include "disk/services/DiskServiceCore.h"
#include "disk/services/DiskState.h"
#include "helper/services/PrivilegedRemoving.h"
#include "platform/Places.h"
#include "platform/Trash.h"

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
    for (const auto& one : results) all.add(one);
    return all;
}

}  // namespace

DiskTrashUpkeep::DiskTrashUpkeep(DiskServiceCore& core, DiskRemovalNotices& notices) : core_(core), notices_(notices) {}

std::vector<std::string> DiskTrashUpkeep::itemFolders(const Places& places) {
    auto sources = MountedVolumes::Sources::current();
    sources.home = places.home();
    return itemFolders(places, MountedVolumes::list(sources));
}

std::vector<std::string> DiskTrashUpkeep::itemFolders(const Places& places,
                                                      const std::vector<VolumeDescription>& volumes) {
    // The home's is the freedesktop Trash (~/.Trash is that Trash only when
    // it leads there, and then it is the same folder).
    std::vector<std::string> folders;
    for (const auto& trash : places.counterparts(Place::userTrash)) folders.push_back(trash + "/files");
    for (const auto& other : TrashDetector::externalVolumeTrashes(places.home(), places.uid(), volumes)) {
        folders.push_back(other.path);
    }
    // One folder reached twice (~/.Trash made a link to the freedesktop
    // Trash, a disk mounted at two places) is emptied and measured once.
    std::vector<std::string> distinct;
    for (auto index : Trash::distinctFolders(folders)) distinct.push_back(folders[index]);
    return distinct;
}

void DiskTrashUpkeep::binTick() {
    if (core_.disk.trash().emptyingTrash() || rereadInFlight_) return;
    rereadInFlight_ = true;
    runRereadBinIfChanged(QPointer(this));
}

QCoro::Task<std::optional<BenchFolder>> DiskTrashUpkeep::measureBin(QPointer<DiskTrashUpkeep> self,
                                                                    std::vector<std::string> folders) {
    auto measure = self->core_.parts.measureTrash;
    auto pending = self->core_.offMain.run(QualityOfService::utility, [measure, folders] { return measure(folders); });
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

QCoro::Task<> DiskTrashUpkeep::runRereadBinIfChanged(QPointer<DiskTrashUpkeep> self) {
    // Nobody waits on the tick's look: it takes a utility thread, awake for
    // the other ticks, rather than starting a user-initiated one every time.
    auto stamping = self->core_.offMain.run(QualityOfService::utility, binFoldersAndStamp(self->core_.parts.trashFolders));
    auto [folders, stamp] = co_await stamping;
    if (!self) co_return;
    // The first tick reads whatever the stamp: a computer with no Trash yet
    // has no stamp, and its Trash card would wait for good.
    if (self->read_ && stamp == self->readStamp_) {
        self->rereadInFlight_ = false;
        co_return;
    }
    auto measuring = measureBin(self, std::move(folders));
    auto reading = co_await measuring;
    if (!self) co_return;
    if (!reading) {
        self->core_.log.notice("the bin changed and would not be read \u2014 the figure on screen stands rather than flapping");
    } else {
        self->publishBinReading(reading, stamp);
    }
    self->rereadInFlight_ = false;
}

void DiskTrashUpkeep::readBin() { runReadBin(QPointer(this)); }

QCoro::Task<> DiskTrashUpkeep::runReadBin(QPointer<DiskTrashUpkeep> self) {
    self->rereadInFlight_ = true;
    auto stamping = self->core_.offMain.run(QualityOfService::userInitiated, binFoldersAndStamp(self->core_.parts.trashFolders));
    auto [folders, stamp] = co_await stamping;
    if (!self) co_return;
    auto measuring = measureBin(self, std::move(folders));
    auto reading = co_await measuring;
    if (!self) co_return;
    self->publishBinReading(reading, stamp);
    self->rereadInFlight_ = false;
}

void DiskTrashUpkeep::publishBinReading(const std::optional<BenchFolder>& reading, std::optional<Date> stamp) {
    readStamp_ = stamp;
    read_ = true;
    if (reading) {
        core_.log.notice("the bin now reads {} item(s), {} bytes", reading->itemCount, reading->bytes);
    } else {
        core_.log.notice("the bin was read and would not open");
    }
    core_.animate(1, [&] {
        core_.overview.setTrash(reading);
        core_.overview.setBinReadAt(std::chrono::system_clock::now());
    });
}

void DiskTrashUpkeep::emptyTrash() {
    auto& disk = core_.disk;
    // One emptying at a time: a second request while one runs joins it.
    if (disk.trash().emptyingTrash()) {
        core_.log.notice("the Trash is already being emptied; the request joins that run");
        return;
    }
    disk.trash().setEmptyingTrash(true);
    disk.trash().setBinNeedsGrant(std::nullopt);
    if (core_.parts.freeFlow && core_.parts.healthScore) core_.parts.freeFlow->setPreActionHealth(core_.parts.healthScore());
    runEmptyTrash(QPointer(this), core_.parts.trashFolders());
}

QCoro::Task<> DiskTrashUpkeep::runEmptyTrash(QPointer<DiskTrashUpkeep> self, std::vector<std::string> folders) {
    auto empty = self->core_.parts.emptyTrashFolder;
    auto pending = self->core_.offMain.run(QualityOfService::userInitiated, [empty, folders] {
        std::vector<TrashCan::Result> results;
        for (const auto& folder : folders) results.push_back(empty(folder));
        return together(results);
    });
    TrashCan::Result local = co_await pending;
    if (!self) co_return;
    auto passing = emptyTrashViaHelper(self, local.needsAdministrator);
    TrashHelperPass helper = co_await passing;
    if (!self) co_return;
    auto& disk = self->core_.disk;
    disk.trash().setEmptyingTrash(false);
    disk.trash().setEmptyTrashPromptGB(std::nullopt);
    if (self->core_.parts.refreshDiskSpace) self->core_.parts.refreshDiskSpace();
    self->core_.readVolumeAgain();

    auto report = TrashEmptyReport::of(local, helper, self->core_.parts.places ? self->core_.parts.places->home() : std::string());
    // What the helper took is not listed by item; the pages hear of what went here.
    self->notices_.tell(DiskRemovalNotices::kTrashSource, local.went);
    if (report.freedBytes > 0 && self->core_.parts.freeFlow) {
        if (auto before = self->core_.parts.freeFlow->takePreActionHealth()) {
            self->core_.parts.freeFlow->reportHealthAfterAction(*before);
        }
    }
    if (report.needsGrant) disk.trash().setBinNeedsGrant(report.needsGrant);
    self->core_.toast(report.text, report.style, report.icon);
    self->readBin();
}

QCoro::Task<TrashHelperPass> DiskTrashUpkeep::emptyTrashViaHelper(QPointer<DiskTrashUpkeep> self,
                                                                  std::vector<TrashCan::Blocked> blocked) {
    if (blocked.empty() || !self) co_return TrashHelperPass{};
    const int count = static_cast<int>(blocked.size());
    if (!self->core_.helperApproved()) {
        self->core_.log.notice("{} item(s) in the Trash need the helper, and it is not approved", count);
        co_return TrashHelperPass::notApproved(count);
    }
    std::vector<std::string> paths;
    for (const auto& item : blocked) paths.push_back(item.path);
    auto asked = self->core_.parts.privilegedRemover->removeViaHelper(std::move(paths), PrivilegedRemoval::Target::trashItem);
    auto answers = co_await asked;
    if (!self) co_return TrashHelperPass::after(blocked, std::nullopt);
    if (!answers) {
        self->core_.log.error("the helper never answered about {} item(s)", count);
        co_return TrashHelperPass::after(blocked, std::nullopt);
    }
    auto tally = HelperRemovalTally::of(blocked, *answers);
    for (const auto& problem : tally.declined) self->core_.log.error("the helper declined a Trash item: {}", pub(problem));
    co_return TrashHelperPass::after(blocked, answers);
}

}  // namespace vantry
