#include "disk/DiskReviewPlan.h"

#include "files/FolderReader.h"
#include "platform/FileStatus.h"
#include "platform/Trash.h"

#include <sys/stat.h>

#include <map>
#include <unordered_set>

namespace vantry {

DiskReviewPlan::Built DiskReviewPlan::build(const std::set<std::string>& selected,
                                            const std::vector<EvidencedFile>& safe,
                                            const std::vector<ReviewFile>& needsYou,
                                            const std::vector<const FileCandidate*>& candidates,
                                            std::optional<DiskCategoryID> category) {
    Built built;
    if (selected.empty()) return built;
    const auto inCategory = [&](const FileCandidate& file) { return !category || file.category == *category; };
    std::unordered_set<std::string> matched;
    std::unordered_set<std::string> withVerdict;
    // The safe files and those that need the user go the same way, each to its pile.
    const auto sort = [&](const auto& files, auto& pile) {
        for (const auto& file : files) {
            if (!selected.contains(file.candidate.path)) continue;
            matched.insert(file.candidate.path);
            if (!inCategory(file.candidate)) continue;
            pile.push_back(file);
            withVerdict.insert(file.candidate.path);
        }
    };
    sort(safe, built.plan.canBeDeleted);
    sort(needsYou, built.plan.needsYou);
    std::unordered_set<std::string> chosen;
    for (const FileCandidate* candidate : candidates) {
        if (!candidate || !selected.contains(candidate->path)) continue;
        matched.insert(candidate->path);
        if (!inCategory(*candidate) || withVerdict.contains(candidate->path)) continue;
        if (!chosen.insert(candidate->path).second) continue;
        built.plan.chosenByYou.push_back(*candidate);
    }
    // The set is ordered, so the leftovers come out sorted.
    for (const auto& path : selected) {
        if (!matched.contains(path)) built.unmatched.push_back(path);
    }
    return built;
}

DiskReviewPlan::Built DiskReviewPlan::build(const std::set<std::string>& selected,
                                            const std::vector<EvidencedFile>& safe,
                                            const std::vector<ReviewFile>& needsYou,
                                            const std::vector<FileCandidate>& candidates,
                                            std::optional<DiskCategoryID> category) {
    std::vector<const FileCandidate*> pointers;
    pointers.reserve(candidates.size());
    for (const auto& candidate : candidates) pointers.push_back(&candidate);
    return build(selected, safe, needsYou, pointers, category);
}

namespace {

std::string pathWithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Whether everything the Trash item at `item` holds is among `chosen`: the
// item itself, or every file below it (a chosen folder covers what it holds;
// folders hold nothing of their own). Read without following a link; a
// folder that cannot be read to its end is doubt, and doubt keeps the entry.
bool trashItemWhollyChosen(const std::string& item, const std::set<std::string>& chosen) {
    if (chosen.contains(item)) return true;
    auto status = FileStatus::read(item);
    if (!status || !status->isDirectory()) return false;
    struct Folder {
        std::string path;
        std::uint64_t device;
        std::uint64_t inode;
    };
    std::vector<Folder> pending{{item, status->device, status->inode}};
    while (!pending.empty()) {
        const Folder folder = std::move(pending.back());
        pending.pop_back();
        FolderReader reader(folder.path, folder.device, folder.inode);
        if (!reader.isOpen()) return false;
        while (const dirent* entry = reader.next()) {
            std::string path = folder.path + "/" + entry->d_name;
            if (chosen.contains(path)) continue;
            auto inner = FileStatus::readAt(reader.fd(), entry->d_name);
            if (!inner || !inner->isDirectory()) return false;
            pending.push_back({std::move(path), inner->device, inner->inode});
        }
        if (reader.failed()) return false;
    }
    return true;
}

// The entry's item as one candidate, read as it stands now.
FileCandidate entryCandidate(const Trash::Entry& entry, const FileCandidate& first) {
    FileCandidate candidate;
    candidate.path = entry.item;
    candidate.name = entry.item.substr(entry.item.rfind('/') + 1);
    candidate.category = first.category;
    candidate.lastOpened = first.lastOpened;
    struct stat facts {};
    if (::lstat(entry.item.c_str(), &facts) == 0) {
        candidate.isDirectory = S_ISDIR(facts.st_mode);
        candidate.seenAsDirectory = candidate.isDirectory;
        candidate.seenDevice = facts.st_dev;
        candidate.seenInode = facts.st_ino;
        candidate.seenModified = static_cast<std::int64_t>(facts.st_mtim.tv_sec) * 1'000'000'000 + facts.st_mtim.tv_nsec;
    }
    return candidate;
}

}  // namespace

std::vector<FileCandidate> DiskReviewPlan::goingFiles(const DiskReviewPlan& plan, const std::set<std::string>& approved) {
    std::vector<FileCandidate> listed;
    for (const auto& file : plan.canBeDeleted) listed.push_back(file.candidate);
    for (const auto& file : plan.chosenByYou) listed.push_back(file);
    for (const auto& file : plan.needsYou) {
        if (approved.contains(file.candidate.path)) listed.push_back(file.candidate);
    }
    std::set<std::string> chosen;
    for (const auto& file : listed) chosen.insert(pathWithoutTrailingSlash(file.path));

    struct EntryChoice {
        Trash::Entry entry;
        bool itemExists = false;
        bool whole = false;
    };
    // Each entry is judged once, however many of its files are listed.
    std::map<std::string, std::optional<std::string>> itemOf;  // listed path -> its entry's item
    std::map<std::string, EntryChoice> choices;                 // by item
    auto choiceFor = [&](const std::string& path) -> const EntryChoice* {
        auto found = itemOf.find(path);
        if (found == itemOf.end()) {
            std::optional<std::string> item;
            if (auto entry = Trash::entryOf(path)) {
                item = entry->item;
                if (!choices.contains(*item)) {
                    EntryChoice choice{std::move(*entry)};
                    choice.itemExists = FileStatus::read(choice.entry.item).has_value();
                    // An info file whose item is gone is all its entry holds.
                    choice.whole = choice.itemExists ? trashItemWhollyChosen(choice.entry.item, chosen)
                                                     : chosen.contains(choice.entry.infoFile);
                    choices.emplace(*item, std::move(choice));
                }
            }
            found = itemOf.emplace(path, std::move(item)).first;
        }
        return found->second ? &choices.at(*found->second) : nullptr;
    };

    // A listed item stands for its whole entry: its own size holds what lies inside.
    std::map<std::string, const FileCandidate*> listedItems;
    for (const auto& file : listed) {
        const std::string path = pathWithoutTrailingSlash(file.path);
        if (const auto* choice = choiceFor(path); choice && choice->entry.item == path) listedItems.emplace(path, &file);
    }

    std::vector<FileCandidate> going;
    std::map<std::string, std::size_t> placed;  // entry item -> its position in `going`
    for (const auto& file : listed) {
        const auto* choice = choiceFor(pathWithoutTrailingSlash(file.path));
        if (!choice) {
            going.push_back(file);
            continue;
        }
        const bool isInfo = pathWithoutTrailingSlash(file.path) == choice->entry.infoFile;
        // An entry that stays keeps its info file, chosen or not; only the
        // chosen files inside its item go.
        if (!choice->whole) {
            if (!isInfo) going.push_back(file);
            continue;
        }
        if (!choice->itemExists) {
            going.push_back(file);
            continue;
        }
        // The entry goes whole, named and counted once where its first file stood.
        const auto item = listedItems.find(choice->entry.item);
        auto [at, added] = placed.try_emplace(choice->entry.item, going.size());
        if (added) {
            going.push_back(item != listedItems.end() ? *item->second : entryCandidate(choice->entry, file));
            if (item == listedItems.end()) going.back().bytes = 0;
        }
        if (item == listedItems.end()) going[at->second].bytes += file.bytes;
    }
    return going;
}

}  // namespace vantry
