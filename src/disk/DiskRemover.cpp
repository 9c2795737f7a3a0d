#include "disk/DiskRemover.h"

#include "base/ByteUnits.h"
#include "base/CountWording.h"
#include "apps/MeasurePathSizes.h"
#include "base/PathText.h"
#include "base/Text.h"
#include "model/AuditLog.h"
#include "platform/Log.h"
#include "platform/SystemRoot.h"
#include "platform/Trash.h"
#include "removal/StructurePaths.h"
#include "removal/TrashCan.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <unordered_set>

namespace vantry {

namespace {

constexpr int kItemsBetweenUpdates = 30;
constexpr auto kTimeBetweenUpdates = std::chrono::milliseconds(100);

// Something at the path, a link that leads nowhere included: a dangling link
// chosen for removal is removed (the link itself, never a target).
bool existsAtPath(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::string DiskRemover::reclaimDetail(const std::vector<std::string>& failed, std::size_t existing,
                                       const std::vector<DeletionGuard::Refusal>& refused) {
    std::vector<std::string> parts;
    if (!failed.empty()) {
        parts.push_back(std::to_string(failed.size()) + " of " +
                        formatCountMessage("{count, plural, one {# path} other {# paths}}",
                                           static_cast<std::int64_t>(existing)) +
                        " couldn't be removed: " + joinedWith(failed, ", "));
    }
    if (!refused.empty()) {
        std::vector<std::string> named;
        for (const auto& refusal : refused) named.push_back(refusal.path + " (" + refusal.kind.id() + ")");
        parts.push_back(formatCountMessage("{count, plural, one {# path refused by the safety guard: } other {# paths "
                                           "refused by the safety guard: }}",
                                           static_cast<std::int64_t>(refused.size())) +
                        joinedWith(named, ", "));
    }
    return joinedWith(parts, " \u00B7 ");
}

ReclaimOutcome DiskRemover::reclaim(const std::vector<std::string>& paths, const std::string& label, AuditLog& audit,
                                    bool permanent, const std::vector<std::string>& scope,
                                    DisposalFunnel::Provenance provenance) {
    static const DisposalFunnel::Context funnel = DisposalFunnel::Context::forPlaces(Places::current());
    return reclaim(paths, label, audit, permanent, scope, funnel, DeletionGuard::lists(), provenance);
}

ReclaimOutcome DiskRemover::reclaim(const std::vector<std::string>& paths, const std::string& label, AuditLog& audit,
                                    bool permanent, const std::vector<std::string>& scope,
                                    const DisposalFunnel::Context& funnel, const DeletionGuard::Lists& guard,
                                    DisposalFunnel::Provenance provenance) {
    const Log log("cleaning");
    // Each path is resolved once, here, as the guard shows it ("~" as the
    // home): the guard screens the targets and the funnel removes the very
    // ones it allowed.
    std::vector<RemovalTarget> targets;
    targets.reserve(paths.size());
    for (const auto& path : paths) targets.push_back(DisposalFunnel::target(expandTilde(path), funnel));
    auto screening = DeletionGuard::screen(targets, scope, guard);
    // A path named twice goes once; its second turn would read as a failure.
    std::vector<std::string> existing;
    std::vector<const RemovalTarget*> existingTargets;
    std::unordered_set<std::string> seen;
    for (std::size_t at = 0; at < screening.allowed.size(); ++at) {
        const std::string& path = screening.allowed[at];
        if (!seen.insert(path).second || !existsAtPath(path)) continue;
        existing.push_back(path);
        existingTargets.push_back(&targets[screening.allowedTargets[at]]);
    }

    ReclaimOutcome outcome;
    outcome.label = label;
    if (existing.empty()) {
        if (screening.refused.empty()) {
            outcome.recoverable = !permanent;
            outcome.status = ReclaimOutcome::NothingToDo{};
            return outcome;
        }
        std::string sentence = "Vantry wouldn't remove " + label + ". " + screening.refused.front().reason() + ".";
        if (screening.refused.size() > 1) {
            sentence += formatCountMessage("{count, plural, one { # more item was refused too.} other { # more items "
                                           "were refused too.}}",
                                           static_cast<std::int64_t>(screening.refused.size() - 1));
        }
        outcome.status = ReclaimOutcome::Failed{std::move(sentence)};
        outcome.refused = std::move(screening.refused);
        return outcome;
    }

    const auto sizes = measurePathSizes(existing);
    std::int64_t freed = 0;
    std::int64_t folderTotal = 0;
    long removedCount = 0;
    std::vector<std::string> failed;
    std::string keptSentence;  // the first folder that stayed for a mount inside it, said as the funnel says it
    for (std::size_t at = 0; at < existing.size(); ++at) {
        const std::string& path = existing[at];
        DisposalFunnel::Request request;
        request.path = path;
        request.lane = permanent ? CleanDisposal::permanent : CleanDisposal::trash;
        request.provenance = provenance;
        if (auto size = sizes.find(path); size != sizes.end()) request.estimatedBytes = size->second;
        auto disposal = DisposalFunnel::dispose(request, *existingTargets[at], funnel);
        if (disposal.removed() && !existsAtPath(path)) {
            freed += disposal.bytes;
            if (disposal.basis == DisposalFunnel::ByteBasis::estimated) folderTotal += disposal.bytes;
            ++removedCount;
        } else if (const auto* kept = disposal.keptMount()) {
            // It stays for the mount inside it. Only what lay beside the
            // mount left the disk, as the funnel read it back; what the
            // mount shows is still there, whatever the estimate held.
            if (kept->basis == DisposalFunnel::ByteBasis::measured) freed += kept->bytesLeft;
            if (keptSentence.empty()) keptSentence = disposal.failure()->error.userMessage();
            failed.push_back(path);
        } else {
            failed.push_back(path);
        }
    }

    if (removedCount == 0 && freed == 0) {
        log.error("disposal '{}' freed nothing — {} path(s) failed, {} refused (permanent={})", label, failed.size(),
                  screening.refused.size(), permanent);
        outcome.status = ReclaimOutcome::Failed{
            keptSentence.empty() ? "Couldn't remove " + label + " — the files may be in use or protected."
                                 : keptSentence};
        outcome.failedPaths = std::move(failed);
        outcome.refused = std::move(screening.refused);
        return outcome;
    }
    const double sizeGB = static_cast<double>(freed) / kBytesPerGB;
    log.notice(
        "disposal '{}': freed {:f} GB across {} path(s), {} bytes of it the scan's figure for folders, {} failed, {} "
        "refused (permanent={})",
        label, sizeGB, removedCount, folderTotal, failed.size(), screening.refused.size(), permanent);
    audit.record(permanent ? "delete" : "trash", label, sizeGB, !permanent,
                 reclaimDetail(failed, existing.size(), screening.refused));
    outcome.sizeGB = sizeGB;
    outcome.recoverable = !permanent;
    outcome.status = ReclaimOutcome::Freed{};
    outcome.failedPaths = std::move(failed);
    outcome.refused = std::move(screening.refused);
    return outcome;
}

RemovalProgress DiskRemover::remove(const std::vector<FileCandidate>& items, const Publish& publish, AuditLog& audit) {
    static const DisposalFunnel::Context funnel = DisposalFunnel::Context::forPlaces(Places::current());
    return remove(items, publish, audit, funnel);
}

RemovalProgress DiskRemover::remove(const std::vector<FileCandidate>& items, const Publish& publish, AuditLog& audit,
                                    const DisposalFunnel::Context& funnel) {
    return run(items, publish, &audit, funnel);
}

RemovalProgress DiskRemover::removeUnrecorded(const std::vector<FileCandidate>& items, const Publish& publish,
                                              const DisposalFunnel::Context& funnel) {
    return run(items, publish, nullptr, funnel);
}

std::string DiskRemover::removalDetail(const RemovalProgress& record) {
    const long untouched = std::max<long>(
        0, record.total - record.removed - static_cast<long>(record.failures.size() + record.alreadyGone.size()));
    return std::to_string(record.removed) + " removed \u00B7 " + std::to_string(record.failures.size()) +
           " failed \u00B7 " + std::to_string(record.alreadyGone.size()) + " already gone \u00B7 " +
           std::to_string(untouched) + " left untouched";
}

namespace {

// Files of this run whose data kept another name, by identity.
using StayingData = std::map<std::pair<std::int64_t, std::uint64_t>, std::vector<std::string>>;

// A file whose data kept another name is said so, until that last name goes
// later in the same run: then the data left after all, credited to it.
void noteDataStaying(RemovalProgress& record, StayingData& staying, const FileCandidate& item, bool stays) {
    const auto identity = item.isDirectory ? std::nullopt : item.identity();
    if (stays) {
        record.dataStays.push_back(item.path);
        if (identity) staying[{identity->device, identity->inode}].push_back(item.path);
        return;
    }
    if (!identity) return;
    const auto named = staying.find({identity->device, identity->inode});
    if (named == staying.end()) return;
    for (const auto& path : named->second) std::erase(record.dataStays, path);
    staying.erase(named);
}

}  // namespace

RemovalProgress DiskRemover::run(const std::vector<FileCandidate>& items, const Publish& publish, AuditLog* audit,
                                 const DisposalFunnel::Context& funnel) {
    const Log log("disk");
    // The stop flag is left as it is: a stop that came before the first item holds.
    needsAdministrator_.clear();
    RemovalProgress record;
    record.total = static_cast<int>(items.size());
    for (const auto& item : items) {
        if (item.isDirectory) record.folders.push_back(item.path);
    }
    std::sort(record.folders.begin(), record.folders.end());
    std::int64_t folderTotal = 0;
    StayingData staying;

    using Clock = std::chrono::steady_clock;
    bool publishedOnce = false;
    int sinceUpdate = 0;
    Clock::time_point lastUpdate{};
    auto update = [&](bool final) {
        RemovalProgress copy = record;
        if (!final) copy.stopped = false;
        if (publish) publish(copy);
        publishedOnce = true;
        sinceUpdate = 0;
        lastUpdate = Clock::now();
    };

    for (const auto& item : items) {
        if (isStopped()) {
            record.stopped = true;
            break;
        }
        if (isSystemOrAccountStructure(item.path, "/", *funnel.places)) {
            record.failures.push_back(item.path);
            log.error("refused to remove {}: the system or your account owns this folder", priv(item.path));
            update(false);
            continue;
        }
        if (item.isDirectory) log.notice("removing folder {} and its contents recursively", priv(item.name));

        DisposalFunnel::Request request;
        request.path = item.path;
        request.lane = CleanDisposal::permanent;
        request.estimatedBytes = item.bytes;
        request.expectedIdentity = item.identity();
        // The user picked this very item on the Disk page: the one choice a
        // user folder's contents may leave by.
        request.provenance = DisposalFunnel::Provenance::chosenOnDiskPage;
        auto disposal = DisposalFunnel::dispose(request, funnel);
        const bool wasFirst = !publishedOnce;
        if (disposal.removed()) {
            ++record.removed;
            record.removedPaths.push_back(item.path);
            record.bytesRemoved += disposal.bytes;
            record.went.push_back({item.path, item.bytes, disposal.bytes});
            noteDataStaying(record, staying, item, disposal.dataStaysElsewhere());
            if (disposal.basis == DisposalFunnel::ByteBasis::estimated) folderTotal += disposal.bytes;
        } else if (disposal.refusal()) {
            record.failures.push_back(item.path);
            log.error("refused at the funnel: {}", priv(item.name));
        } else if (const auto* failure = disposal.failure(); failure && failure->error.isNoWritePermission()) {
            record.failures.push_back(item.path);
            needsAdministrator_.push_back({item.path, item.bytes});
            log.notice("{} needs an administrator: this account cannot unlink it", priv(item.name));
        } else if (const auto* kept = disposal.keptMount()) {
            // It stays for the mount inside it; what else it held left the disk.
            record.failures.push_back(item.path);
            record.bytesRemoved += kept->bytesLeft;
            log.notice("{} stays for the mount point inside it; {} bytes left the disk", priv(item.name),
                       pub(kept->bytesLeft));
        } else if (failure) {
            record.failures.push_back(item.path);
            log.error("could not remove {}: {}", priv(item.name), pub(failure->error.userMessage()));
        } else {
            record.alreadyGone.push_back(item.path);
            log.info("already gone before removal: {}", priv(item.name));
        }
        record.currentPath = item.path;
        if (wasFirst || !disposal.removed() || sinceUpdate > kItemsBetweenUpdates ||
            Clock::now() - lastUpdate >= kTimeBetweenUpdates) {
            update(false);
        } else {
            ++sinceUpdate;
        }
    }
    // Everything of a Trash chosen and gone: its info/ keeps no stray file.
    std::set<std::string> trashesTouched;
    for (const auto& path : record.removedPaths) {
        if (auto entry = Trash::entryOf(path)) trashesTouched.insert(deletingLastPathComponent(entry->item));
    }
    for (const auto& items : trashesTouched) TrashCan::dropInfoOfEmptiedTrash(items, funnel);
    update(true);

    const long untouched = std::max<long>(
        0, record.total - record.removed - static_cast<long>(record.failures.size() + record.alreadyGone.size()));
    log.info(
        "removal finished: {} removed, {} already gone, {} failed, {} left untouched, {} of them need an "
        "administrator, {} bytes ({} of them the scan's figure for folders)",
        record.removed, record.alreadyGone.size(), record.failures.size(), untouched, needsAdministrator_.size(),
        record.bytesRemoved, folderTotal);
    if (audit && record.removed > 0) {
        audit->record("delete", "Disk cleanup", static_cast<double>(record.bytesRemoved) / kBytesPerGB, false,
                      removalDetail(record));
    }
    return record;
}

}  // namespace vantry
