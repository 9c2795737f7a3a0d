#include "files/TopLevelWalk.h"

#include "base/PathText.h"
#include "files/FileUse.h"
#include "files/FolderReader.h"
#include "files/PackageFolders.h"
#include "files/SizeWalk.h"
#include "platform/FolderDescent.h"
#include "platform/FileStatus.h"

#include <mutex>
#include <optional>
#include <vector>

namespace vantry {

namespace {

// The measurement of one top-level entry.
struct Measured {
    std::int64_t bytes = 0;
    int files = 0;
    int unreadableLocations = 0;
    std::optional<Date> created;
    bool isDirectory = false;  // a folder that is not a package
    int otherNames = 0;        // of a file: the names its data has besides this one
    SharedObjects shared;      // the files of several names its bytes hold
};

InventoryItem makeItem(std::string path, std::string name, std::int64_t bytes, std::optional<Date> created,
                       DiskCategoryID category, bool isDirectory) {
    InventoryItem item;
    item.candidate.path = std::move(path);
    item.candidate.name = std::move(name);
    item.candidate.bytes = bytes;
    item.candidate.lastOpened = LastOpened::unmeasured();
    item.candidate.created = created;
    item.candidate.category = category;
    item.candidate.isDirectory = isDirectory;
    return item;
}

}  // namespace

// ---------------------------------------------------------------------------
// `topLevelItems` and `cacheGroups`: every entry measured as a whole. The
// folders among them are measured together by one SizeWalk, so a single
// large entry is spread over the threads as well.

InventoryResult topLevelWalk(const std::string& root, DiskCategoryID category, const StopPredicate& stop,
                             const InventoryProgress& progress, EntryRule rule) {
    InventoryResult result;
    auto names = FolderReader::names(root);
    if (!names) {
        result.rootUnreadable = statusAt(root, true).has_value();
        return result;
    }
    std::erase_if(*names, [](const std::string& name) { return name.starts_with('.'); });
    if (names->empty()) return result;

    std::vector<std::string> paths;
    paths.reserve(names->size());
    for (const auto& name : *names) paths.push_back(joinPath(root, name));

    std::vector<std::optional<Measured>> measurements(paths.size());
    std::mutex measurementsMutex;
    WalkTally tally(paths.size());
    auto store = [&](std::size_t index, const Measured& measured) {
        auto sum = tally.set(index, measured.bytes, measured.files);
        {
            std::lock_guard lock(measurementsMutex);
            measurements[index] = measured;
        }
        if (progress) progress(paths[index], sum.bytes, sum.files);
    };

    // Entries are looked at in order; the folders among them are walked
    // afterwards, all at once.
    std::vector<std::string> folders;
    std::vector<std::size_t> folderEntry;
    std::vector<Measured> folderStart;
    // What each entry itself is (a link as a link), for the removal's proof.
    std::vector<std::optional<FileIdentity>> identities(paths.size());
    for (std::size_t index = 0; index < paths.size(); ++index) {
        if (stop && stop()) break;
        auto status = statusAt(paths[index], rule == EntryRule::cacheGroup);
        // A file system mounted on the entry does not belong to the root.
        if (status && status->isMountRoot) continue;
        identities[index] = FileIdentity::read(paths[index]);
        Measured measured;
        if (status) measured.created = status->created;
        if (rule == EntryRule::cacheGroup) {
            if (!status || !status->isDirectory()) continue;
            measured.created = std::nullopt;
            measured.isDirectory = true;
        } else if (status && status->isDirectory()) {
            measured.isDirectory = !PackageFolders::isPackageName(lastPathComponent(paths[index]));
        } else {
            measured.bytes = status ? status->allocatedBytes.value_or(0) : 0;
            measured.files = 1;
            if (status && status->isRegular() && status->linkCount > 1) {
                measured.otherNames = static_cast<int>(status->linkCount - 1);
                measured.shared = {sharedObject(*status, measured.bytes)};
            }
            store(index, measured);
            continue;
        }
        folders.push_back(paths[index]);
        folderEntry.push_back(index);
        folderStart.push_back(measured);
    }

    auto measuredFrom = [&](std::size_t folder, const SizeWalk::Outcome& outcome) {
        Measured measured = folderStart[folder];
        if (outcome.error == 0) {
            measured.bytes = outcome.totals.bytes;
            measured.files = outcome.totals.files;
            measured.unreadableLocations = outcome.totals.unreadable;
            measured.shared = outcome.shared;
        }
        return measured;
    };
    SizeWalk::Options options;
    options.stop = stop;
    if (progress) {
        options.every512Files = [&](std::size_t folder, const SizeWalk::Totals& sofar) {
            const std::size_t index = folderEntry[folder];
            auto sum = tally.set(index, sofar.bytes, sofar.files);
            progress(paths[index], sum.bytes, sum.files);
        };
    }
    options.finished = [&](std::size_t folder, const SizeWalk::Outcome& outcome) {
        store(folderEntry[folder], measuredFrom(folder, outcome));
    };
    auto outcomes = SizeWalk::run(folders, options);
    // A stop during a walk keeps the partial totals of the entries begun.
    for (std::size_t folder = 0; folder < outcomes.size(); ++folder) {
        if (outcomes[folder].begun && !outcomes[folder].complete) {
            store(folderEntry[folder], measuredFrom(folder, outcomes[folder]));
        }
    }

    const bool withLastUse = rule == EntryRule::topLevel;
    FileUse::Answer uses;
    if (withLastUse && !(stop && stop())) uses = FileUse::usage(paths, stop);

    for (std::size_t index = 0; index < paths.size(); ++index) {
        const auto& measured = measurements[index];
        if (!measured) continue;
        result.unreadableLocations += measured->unreadableLocations;
        if (measured->bytes < 1) {
            if (measured->unreadableLocations >= 1) result.blockedEntries++;
            continue;
        }
        InventoryItem item = makeItem(paths[index], (*names)[index], measured->bytes, measured->created, category,
                                      measured->isDirectory);
        if (identities[index]) item.candidate.setIdentity(*identities[index]);
        if (withLastUse) {
            auto use = uses.find(paths[index]);
            FileUse value = use == uses.end() ? FileUse::unmeasured() : use->second;
            item.candidate.lastOpened = value.lastOpened;
            item.candidate.useCount = value.useCount;
        }
        result.bytesSeen += measured->bytes;
        result.items.push_back(item);
        if (!measured->shared.empty()) {
            result.items.setShared(result.items.size() - 1, measured->otherNames, measured->shared);
        }
    }
    return result;
}

}  // namespace vantry
