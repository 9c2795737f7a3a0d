#include "files/TopLevelWalk.h"

#include "base/PathText.h"
#include "files/FileUse.h"
#include "files/FolderReader.h"
#include "files/PackageFolders.h"
#include "files/SizeWalk.h"
#include "platform/FolderDescent.h"
#include "platform/FileStatus.h"

#include <algorithm>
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

namespace {

// Whether the folder holds one of the paths, on their text.
bool holdsOneOf(const std::string& folder, const std::vector<std::string>& paths) {
    return std::any_of(paths.begin(), paths.end(), [&folder](const std::string& path) {
        return path.size() > folder.size() + 1 && path.starts_with(folder) && path[folder.size()] == '/';
    });
}

InventoryResult walkEntries(const std::string& root, DiskCategoryID category, const StopPredicate& stop,
                            const InventoryProgress& progress, EntryRule rule,
                            const std::vector<std::string>* around);

}  // namespace

InventoryResult topLevelWalk(const std::string& root, DiskCategoryID category, const StopPredicate& stop,
                             const InventoryProgress& progress, EntryRule rule) {
    return walkEntries(root, category, stop, progress, rule, nullptr);
}

InventoryResult topLevelWalkAround(const std::string& root, DiskCategoryID category,
                                   const std::vector<std::string>& around, const StopPredicate& stop,
                                   const InventoryProgress& progress) {
    return walkEntries(root, category, stop, progress, EntryRule::topLevel, &around);
}

namespace {

InventoryResult walkEntries(const std::string& root, DiskCategoryID category, const StopPredicate& stop,
                            const InventoryProgress& progress, EntryRule rule,
                            const std::vector<std::string>* around) {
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
    std::vector<std::string> apart;  // entries that hold a folder walked around
    for (std::size_t index = 0; index < paths.size(); ++index) {
        if (stop && stop()) break;
        if (around && std::find(around->begin(), around->end(), paths[index]) != around->end()) continue;
        auto status = statusAt(paths[index], rule == EntryRule::cacheGroup);
        // A file system mounted on the entry does not belong to the root.
        if (status && status->isMountRoot) continue;
        if (around && status && status->isDirectory() && holdsOneOf(paths[index], *around)) {
            apart.push_back(paths[index]);
            continue;
        }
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

    // What the folders taken apart hold, each reported on from where this
    // walk's running totals stand.
    WalkTally::Sum before;
    for (const auto& measured : measurements) {
        if (!measured) continue;
        before.bytes += measured->bytes;
        before.files += measured->files;
    }
    for (const std::string& folder : apart) {
        if (stop && stop()) break;
        InventoryProgress onward;
        if (progress) {
            onward = [&progress, before](const std::string& path, std::int64_t bytes, int files) {
                progress(path, before.bytes + bytes, before.files + files);
            };
        }
        InventoryResult inner = walkEntries(folder, category, stop, onward, rule, around);
        before.bytes += inner.bytesSeen;
        before.files += static_cast<int>(inner.items.size());
        result.unreadableLocations += inner.unreadableLocations;
        result.bytesSeen += inner.bytesSeen;
        result.blockedEntries += inner.blockedEntries;
        result.items.append(std::move(inner.items));
    }
    return result;
}

}  // namespace

}  // namespace vantry
