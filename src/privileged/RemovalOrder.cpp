#include "privileged/RemovalOrder.h"

#include "platform/FreedBytes.h"
#include "platform/MountTable.h"
#include "platform/OwnFileChanges.h"
#include "platform/Places.h"
#include "platform/Trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include <utility>
#include <variant>

namespace vantry {

namespace {

using Order = RemovalOrder;

// Whether the component a walk stopped at is, as it stands now, a symbolic
// link: a link that was always there, not one swapped in. Only what the
// caller logs depends on it.
bool linkStandsAt(const Order::Step& step, const std::string& component) {
    auto below = SafeRemoval::relativeComponents(step.start.root, step.target->walked());
    if (!below) return false;
    std::string folder = step.start.root;
    for (const auto& name : *below) {
        folder += "/" + name;
        if (name != component) continue;
        struct stat info {};
        return ::lstat(folder.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
    }
    return false;
}

Order::StepReport failedWith(SafeRemoval::Failure failure, const Order::Step* step) {
    Order::StepReport report;
    if (const auto* escaped = std::get_if<SafeRemoval::EscapedRoot>(&failure); escaped && step) {
        report.linkOnTheWay = linkStandsAt(*step, escaped->component);
    }
    report.failure = std::move(failure);
    return report;
}

// A walk that met a mount inside a folder it was emptying: a directory on
// another file system is never entered, a mounted file never unlinks.
bool stoppedAtAMount(const SafeRemoval::Failure& failure) {
    const auto* denied = std::get_if<SafeRemoval::Denied>(&failure);
    return denied && (denied->error == EXDEV || denied->error == EBUSY);
}

// What stayed of a folder whose removal stopped at a mount: the mount points
// inside it, and what the folder, as it stands now, would still free.
void readWhatStayed(const SafeRemoval::Descent& descent, const RemovalTarget& target, const Places* places,
                    Order::StepReport& report) {
    const auto points = places ? places->sharedMountPoints()
                               : std::make_shared<const std::vector<std::string>>(MountTable::mountPointsBelowRoot());
    const std::string inside = target.walked() + "/";
    for (const auto& point : *points) {
        if (point.starts_with(inside)) report.mountsInside.push_back(point);
    }
    if (report.mountsInside.empty()) return;
    const int fd =
        ::openat(descent.directory(), descent.name().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    struct stat now {};
    if (::fstat(fd, &now) == 0 && target.stillHolds(now)) {
        if (auto stays = folderDeparture(fd)) report.stillFrees = stays->freedBytes;
    }
    ::close(fd);
}

// What the disk shows now, read by the path as the caller names it rather
// than through the descriptors the act used, so a success is what anyone
// looking would see.
Order::Seen readBack(const RemovalTarget& target, Order::StepReport& report) {
    struct stat facts {};
    if (::lstat(target.given.c_str(), &facts) == 0) return Order::Seen::stillAtItsPath;
    if (report.trashItem.empty()) return Order::Seen::gone;
    if (::lstat(report.trashItem.c_str(), &facts) != 0) return Order::Seen::notInTheTrash;
    if (auto info = Trash::infoFileOf(report.trashItem); info && ::lstat(info->c_str(), &facts) == 0) {
        report.trashInfo = *info;
    }
    return Order::Seen::inTrash;
}

Order::StepReport carry(const Order::Step& step, Order::Lane lane, const Places* places) {
    const RemovalTarget& target = *step.target;
    Order::StepReport report;
    // Without a place table there is no Trash to find.
    if (lane == Order::Lane::toTrash && !places) {
        report.trashError = FileWriteError::described(target.walked(), Trash::noTrashSentence(target.walked()));
        return report;
    }
    auto opened = SafeRemoval::descend(target, step.start);
    if (!opened) return failedWith(opened.error(), &step);
    const std::string& path = target.walked();
    // The app's own removal is no departure for the folder watch.
    OwnFileChanges::note(path);
    if (lane == Order::Lane::permanent) {
        if (auto removed = opened->removeItem(); !removed) {
            auto failed = failedWith(removed.error(), &step);
            if (target.isDirectory() && stoppedAtAMount(removed.error())) {
                readWhatStayed(*opened, target, places, failed);
            }
            return failed;
        }
    } else {
        auto moved = Trash::moveEntry(opened->directory(), opened->name(), path, *places);
        if (!moved) {
            if (moved.error().kind == FileWriteError::Kind::noSuchFile) return failedWith(SafeRemoval::NotFound{}, &step);
            report.trashError = moved.error();
            return report;
        }
        report.trashItem = moved->trashFolder + "/files/" + moved->name;
        OwnFileChanges::note(report.trashItem);
        struct stat left {};
        if (::fstatat(opened->directory(), opened->name().c_str(), &left, AT_SYMLINK_NOFOLLOW) == 0) {
            report.seen = Order::Seen::stillInItsFolder;
            return report;
        }
    }
    report.seen = readBack(target, report);
    return report;
}

}  // namespace

bool RemovalOrder::StepReport::left() const {
    if (failure) return std::holds_alternative<SafeRemoval::NotFound>(*failure);
    return !trashError && (seen == Seen::gone || seen == Seen::inTrash);
}

RemovalOrder::Report RemovalOrder::carryOut() const {
    Report report;
    report.item = item ? carry(*item, lane, places) : failedWith(SafeRemoval::NotFound{}, nullptr);
    // The info file goes only once its item has: an item that stays keeps
    // what lists it in the Trash.
    if (info && report.item.left()) report.info = carry(*info, Lane::permanent, places);
    return report;
}

}  // namespace vantry
