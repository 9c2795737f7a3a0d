/*
 * Builds the titled bands of the list of all files, with a row for each file, from a pool gathered
 * out of the scan's candidates. The work runs on indices: a list holds pool indices, and a band
 * holds positions in that list, so files are not copied while they are grouped. Rows are made
 * first, by allFilesRows, in list order; allFilesSections then splits the positions by the chosen
 * grouping and copies each row into its band. System working folders are held out of every
 * grouping and close the list in a band of their own.
 */
#include "disk/AllFilesBands.h"

#include "base/CountWording.h"

#include "base/PathText.h"
#include "disk/AgeGroup.h"
#include "disk/DiskFileListPreparation.h"
#include "disk/DiskFileRowText.h"
#include "disk/DiskWording.h"
#include "disk/SearchFolding.h"
#include "files/BytesOnce.h"
#include "files/DiskFormat.h"
#include "model/BTMItem.h"
#include "ui/ValueFormatting.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace vantry {

namespace {

// The order in which the recovery bands appear. Every value recoveryOf can return must stand here,
// because allFilesSections uses the position found in this array as an index.
constexpr std::array kRecoveryOrder{DiskRecovery::comesBackByItself, DiskRecovery::keptSomewhereElse,
                                    DiskRecovery::alreadyInstalled,  DiskRecovery::alreadyInTheTrash,
                                    DiskRecovery::needsYou,          DiskRecovery::onlyYouKnow};

// Data with several names once, as the ledger counts it.
std::int64_t bytesOf(const std::vector<CategoryFile>& files) {
    BytesOnce bytes;
    for (const auto& file : files) bytes.add(file.candidate);
    return bytes.total();
}

// A list of pool files (pool indices in list order) with a row for each.
struct Listed {
    // These are references, so the pool, the list and the rows must outlive this value. files and
    // rows run in parallel and must have the same length.
    const std::vector<CategoryFile>& pool;
    const std::vector<std::size_t>& files;
    const std::vector<DiskFileRow>& rows;

    // A position is not a pool index: if files[2] is 7, position 2 means pool[7], while its row is
    // rows[2].
    const CategoryFile& file(std::size_t position) const { return pool[files[position]]; }
};

// A band's members: positions in the list, in list order.
using Members = std::vector<std::size_t>;

std::string statOf(std::int64_t bytes, std::size_t count, std::int64_t listBytes) {
    const std::string size = diskByteFormatter().string(std::max<std::int64_t>(bytes, 0));
    const std::string items =
        formatCountMessage("{count, plural, one {# item} other {# items}}", static_cast<std::int64_t>(count));
    // A zero listBytes means no share is wanted, and the test also keeps the division from a zero
    // divisor. Shares below one percent are left out: 5 of 1000 bytes is 0.005 and shows size and
    // count alone, while 250 of 1000 shows 25%.
    if (listBytes > 0) {
        const double share = static_cast<double>(bytes) / static_cast<double>(listBytes);
        if (share >= 0.01) return size + " · " + formatPercent(share, 0) + " of this list · " + items;
    }
    return size + " · " + items;
}

// Builds one finished section from its members. Passing 0 for listBytes drops the share from the
// stat, and noted set to false leaves out the count of files that need a decision.
DiskFileSection band(std::string id, std::optional<std::string> title, const Listed& listed, const Members& members,
                     std::int64_t listBytes, bool aged = false, bool noted = true) {
    DiskFileSection section;
    section.id = std::move(id);
    section.title = std::move(title);
    BytesOnce bytes;
    std::size_t concerns = 0;
    for (std::size_t position : members) {
        bytes.add(listed.file(position).candidate);
        concerns += listed.file(position).concern ? 1 : 0;
    }
    section.stat = statOf(bytes.total(), members.size(), listBytes);
    if (noted) section.note = needsYouNote(concerns);
    section.isAged = aged;
    section.rows.reserve(members.size());
    for (std::size_t position : members) section.rows.push_back(listed.rows[position]);
    // Called after the rows are in place, since it is handed the whole section.
    applySharedReason(section);
    return section;
}

// Bands keyed by `keyOf` (a small number naming the band), largest first,
// equal sizes by id; `named` gives a key's id and title.
template <class KeyOf, class Named>
std::vector<DiskFileSection> bySize(const Listed& listed, const Members& files, std::int64_t listBytes, KeyOf keyOf,
                                    Named named) {
    struct Keyed {
        std::string id;
        std::string title;
        Members members;
        std::int64_t bytes = 0;
    };
    std::vector<Keyed> keyed;
    // Maps a key straight to its index in keyed. It grows to the largest key seen, which is why
    // keys have to be small numbers.
    std::vector<std::size_t> slotOfKey;
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    for (std::size_t position : files) {
        const std::size_t key = keyOf(position);
        if (key >= slotOfKey.size()) slotOfKey.resize(key + 1, kNone);
        if (slotOfKey[key] == kNone) {
            auto [id, title] = named(key);
            // Keys of one id share a band.
            auto same = std::ranges::find(keyed, id, &Keyed::id);
            // When no band has this id, the search ends at keyed.end() and the offset equals the
            // size, which is the index the new band gets from the push below. The offset has to be
            // taken before that push, as growing the vector invalidates the iterator.
            slotOfKey[key] = static_cast<std::size_t>(same - keyed.begin());
            if (same == keyed.end()) keyed.push_back(Keyed{std::move(id), {}, {}, 0});
        }
        // Taken only after a possible push, because the push can move the bands in memory. The
        // title is looked up again only when the key differs from that of the band's previous
        // file.
        Keyed& entry = keyed[slotOfKey[key]];
        // The title of the band's last file names it.
        if (entry.members.empty() || keyOf(entry.members.back()) != key) entry.title = named(key).second;
        // Must follow the title test, which reads the last member as the file before this one.
        entry.members.push_back(position);
        entry.bytes += listed.file(position).candidate.bytes;
    }
    // Ids are unique within keyed, so the tie-break gives one fixed order although the sort is not
    // stable. Sorting moves the bands, so the indices in slotOfKey no longer hold from here on.
    std::ranges::sort(keyed, [](const Keyed& a, const Keyed& b) {
        return a.bytes != b.bytes ? a.bytes > b.bytes : a.id < b.id;
    });
    std::vector<DiskFileSection> sections;
    sections.reserve(keyed.size());
    for (auto& entry : keyed) sections.push_back(band(std::move(entry.id), std::move(entry.title), listed, entry.members, listBytes));
    return sections;
}

}  // namespace

std::vector<CategoryFile> allFilesPoolFiles(const CandidateList& everything, const std::vector<EvidencedFile>& safe,
                                            const std::vector<ReviewFile>& needsYou) {
    // Apps are left out by name, and the loop adds each category that isUnpooled reports, so the
    // pool follows that function without a second list to maintain.
    std::set<DiskCategoryID> leftOut{DiskCategoryID::apps};
    for (DiskCategoryID category : allCases<DiskCategoryID>()) {
        if (isUnpooled(category)) leftOut.insert(category);
    }
    return CategoryFile::pooledInOrder(everything, safe, needsYou, {}, leftOut);
}

const FileKind& folderKind() {
    // Built once on the first call and kept for the life of the program, so callers may hold on to
    // the reference.
    static const FileKind folder{"public.folder", "Folder"};
    return folder;
}

// kindSlots has one entry per file, in pool order, and each is an index into kinds. Without
// foldNames the folded names stay empty, which allFilesRows takes as the sign to fold each name
// itself.
PoolFacts allFilesFacts(const std::vector<CategoryFile>& files, std::vector<FileKind> kinds,
                                    std::vector<std::uint32_t> kindSlots, bool foldNames) {
    PoolFacts facts;
    facts.kinds = std::move(kinds);
    facts.kindSlots = std::move(kindSlots);
    facts.firstOfPath = firstOfPaths(files);
    if (foldNames) facts.foldedNames = foldedNames(files);
    return facts;
}

// Gives for each file the index of the first file with the same path, itself if there is none
// earlier. Paths a, b, a give 0, 1, 0.
std::vector<std::uint32_t> firstOfPaths(const std::vector<CategoryFile>& files) {
    // An open table of pool indices by path, each beside its path's hash, so
    // a probe reads another file's path only when the hashes agree.
    struct Slot {
        std::uint32_t index = UINT32_MAX;
        std::uint32_t hash = 0;
    };
    // The size is a power of two, so the mask can stand in for a modulo. It is also more than
    // twice the number of files: 3 files give 8 slots and a mask of 7, no files give 1 slot. A
    // free slot therefore remains at all times, and the probe below is sure to end.
    const std::size_t mask = std::bit_ceil(2 * files.size() + 1) - 1;
    std::vector<Slot> table(mask + 1);
    std::vector<std::uint32_t> first(files.size());
    for (std::size_t index = 0; index < files.size(); ++index) {
        const std::string& path = files[index].candidate.path;
        const std::size_t hashed = std::hash<std::string_view>{}(path);
        // The tag uses the upper half of the hash while the slot comes from its low bits, so two
        // paths that meet in one slot usually still differ in their tags.
        const auto tag = static_cast<std::uint32_t>(hashed >> 32);
        std::size_t slot = hashed & mask;
        // Steps to the next slot, wrapping at the end, until it meets a free one or the same path.
        // Equal tags alone prove nothing, so the paths are compared too.
        while (table[slot].index != UINT32_MAX &&
               (table[slot].hash != tag || files[table[slot].index].candidate.path != path))
            slot = (slot + 1) & mask;
        // A slot already taken holds an earlier file with this path and is left as it is, which
        // keeps the first index.
        if (table[slot].index == UINT32_MAX) table[slot] = Slot{static_cast<std::uint32_t>(index), tag};
        first[index] = table[slot].index;
    }
    return first;
}

// Entries follow pool order, since allFilesRows looks them up by pool index and not by position in
// a list.
PackedTexts foldedNames(const std::vector<CategoryFile>& files) {
    SearchFolder fold;
    PackedTexts folded;
    folded.reserve(files.size());
    for (const auto& file : files) fold.append(file.candidate.name, folded);
    return folded;
}

bool isSystemWorkingFolder(const CategoryFile& file) {
    return file.candidate.category == DiskCategoryID::systemData && file.candidate.isDirectory;
}

// A concern outranks evidence, so a file with both needs a decision.
DiskRecovery recoveryOf(const CategoryFile& file) {
    if (file.concern) return DiskRecovery::needsYou;
    if (file.evidence) {
        switch (*file.evidence) {
            case EvidenceKind::copyElsewhere: return DiskRecovery::keptSomewhereElse;
            case EvidenceKind::systemRecreates:
            case EvidenceKind::quietCache: return DiskRecovery::comesBackByItself;
            case EvidenceKind::alreadyInstalled: return DiskRecovery::alreadyInstalled;
            case EvidenceKind::inTrash: return DiskRecovery::alreadyInTheTrash;
        }
    }
    // Reached only without a concern or deciding evidence. allFilesSections takes working folders
    // out before it groups by recovery, so this answer matters to other callers.
    if (isSystemWorkingFolder(file)) return DiskRecovery::comesBackByItself;
    return DiskRecovery::onlyYouKnow;
}

std::string recoveryTitle(DiskRecovery recovery) {
    switch (recovery) {
        case DiskRecovery::comesBackByItself: return "Comes back on its own";
        case DiskRecovery::keptSomewhereElse: return "Kept somewhere else too";
        case DiskRecovery::alreadyInstalled: return "The app is already installed";
        case DiskRecovery::alreadyInTheTrash: return "Already in the Trash";
        case DiskRecovery::needsYou: return "Vantry needs you to decide";
        case DiskRecovery::onlyYouKnow: return "Gone for good once removed";
    }
    return {};
}

// Folds the name for a single row. For many rows allFilesRows shares one folder object or uses
// names folded beforehand.
DiskFileRow allFilesRow(const CategoryFile& file, DiskAllLens lens, const std::string& home) {
    return allFilesRow(file, lens, home, searchFolded(file.candidate.name));
}

// foldedName must be the folded form of this file's own name, as it becomes the row's search key
// unchecked.
DiskFileRow allFilesRow(const CategoryFile& file, DiskAllLens lens, const std::string& home, std::string foldedName) {
    // The category row's evidence and concern wording; the working-files
    // folder, the folder line and the lens are this list's own.
    // A category row carries a reason only for evidence or a concern.
    std::optional<DiskFileRow> row;
    if (file.evidence || file.concern) row = categoryRow(file);
    const FileCandidate& candidate = file.candidate;
    DiskFileRow::Fields fields;
    fields.path = candidate.path;
    fields.name = candidate.name;
    fields.searchKey = std::move(foldedName);
    fields.bytes = candidate.bytes;
    fields.lastOpened = candidate.lastOpened;
    fields.created = candidate.created;
    fields.isFolder = candidate.isDirectory;
    fields.needsYou = file.concern.has_value();
    // Working folders are directories too, so they must be tested before the plain folder case, or
    // they would lose the artwork of their owner, which is looked up by the last part of the path.
    if (isSystemWorkingFolder(file)) fields.artwork = DiskFileRow::Artwork::cacheOwner(lastPathComponent(candidate.path));
    else if (candidate.isDirectory) fields.artwork = DiskFileRow::Artwork::folder();
    else fields.artwork = DiskFileRow::Artwork::fileNamed(candidate.name);
    fields.subtitle = abbreviatingHome(deletingLastPathComponent(candidate.path), home);
    // The first match wins: evidence or a concern, then the working folder, then the lens. A file
    // never opened that also has a concern therefore shows the concern. Under other lenses a plain
    // file gets no reason at all.
    if (row && row->reason()) {
        fields.reason = row->reason();
        fields.explanation = row->explanation();
    } else if (isSystemWorkingFolder(file)) {
        fields.reason = DiskWording::rebuiltFoldersReason();
        fields.explanation = DiskWording::rebuiltFoldersExplanation();
    } else if (lens == DiskAllLens::neverOpened) {
        fields.reason = DiskWording::neverOpenedReason();
        fields.explanation = DiskWording::neverOpenedExplanation();
    } else if (lens == DiskAllLens::overAYearAgo) {
        fields.reason = "Not opened in over a year";
        fields.explanation =
            "The last time anything opened this was over a year ago. Old is a reason to look, not a reason to remove.";
    }
    return DiskFileRow(std::move(fields));
}

// Counts data with several names once but counts every file as an item, so two names for the same
// data add one size and two items.
std::string bandStat(const std::vector<CategoryFile>& files, std::int64_t listBytes) {
    return statOf(bytesOf(files), files.size(), listBytes);
}

std::optional<std::string> needsYouNote(std::size_t count) {
    if (count == 0) return std::nullopt;
    return formatCountMessage("{count, plural, one {# needs you} other {# need you}}",
                              static_cast<std::int64_t>(count));
}

// Returns one row per entry of files, in the same order, as allFilesSections requires. foldedNames
// must be empty or cover the whole pool, not just the listed files.
std::vector<DiskFileRow> allFilesRows(const std::vector<CategoryFile>& pool, const std::vector<std::size_t>& files,
                                      DiskAllLens lens, const std::string& home,
                                      const PackedTexts& foldedNames) {
    SearchFolder fold;
    std::vector<DiskFileRow> rows;
    rows.reserve(files.size());
    for (std::size_t index : files) {
        const std::string& name = pool[index].candidate.name;
        rows.push_back(allFilesRow(pool[index], lens, home, foldedNames.empty() ? fold(name) : std::string(foldedNames[index])));
    }
    return rows;
}

// rows must match files entry by entry, and facts must have been built from this same pool. The
// age bands are measured back from now.
std::vector<DiskFileSection> allFilesSections(const std::vector<CategoryFile>& pool, const std::vector<std::size_t>& files,
                                              const std::vector<DiskFileRow>& rows, const PoolFacts& facts,
                                              DiskAllGrouping grouping, Date now) {
    const Listed listed{pool, files, rows};
    Members working;
    Members rest;
    rest.reserve(files.size());
    // Two totals are kept because the groupings take their shares from the rest alone, while the
    // working band takes its share from everything. With 40 GB of rest and 60 GB of working files,
    // a 10 GB band reads 25% and the working band 60%.
    BytesOnce restOnce;
    BytesOnce allOnce;
    for (std::size_t position = 0; position < files.size(); ++position) {
        const CategoryFile& file = listed.file(position);
        allOnce.add(file.candidate);
        if (isSystemWorkingFolder(file)) {
            working.push_back(position);
        } else {
            rest.push_back(position);
            restOnce.add(file.candidate);
        }
    }
    const std::int64_t restBytes = restOnce.total();
    const std::int64_t allBytes = allOnce.total();
    std::vector<DiskFileSection> sections;
    // With no ordinary files there is no band here, not even the untitled one, so an empty list
    // gives an empty result.
    if (!rest.empty()) {
        switch (grouping) {
            // One plain band: no title, no share of the list and no note.
            case DiskAllGrouping::nothing:
                sections.push_back(band("all", std::nullopt, listed, rest, 0, false, false));
                break;
            case DiskAllGrouping::recovery: {
                std::array<Members, kRecoveryOrder.size()> cases;
                for (std::size_t position : rest) {
                    // The place in kRecoveryOrder picks the bucket, so walking the buckets in turn
                    // yields the bands in display order. A value absent from that array would
                    // index one past the last bucket.
                    const auto at = std::ranges::find(kRecoveryOrder, recoveryOf(listed.file(position))) - kRecoveryOrder.begin();
                    cases[static_cast<std::size_t>(at)].push_back(position);
                }
                for (std::size_t at = 0; at < kRecoveryOrder.size(); ++at) {
                    if (cases[at].empty()) continue;
                    const DiskRecovery recovery = kRecoveryOrder[at];
                    sections.push_back(band(std::string(rawValue(recovery)), recoveryTitle(recovery), listed, cases[at], restBytes));
                }
                break;
            }
            case DiskAllGrouping::age: {
                constexpr auto bands = allCases<AgeGroup::Band>();
                std::array<Members, bands.size()> aged;
                for (std::size_t position : rest) {
                    const auto id = AgeGroup::bandOf(listed.file(position).candidate.lastOpened, now);
                    aged[static_cast<std::size_t>(id)].push_back(position);
                }
                for (AgeGroup::Band id : bands) {
                    const Members& members = aged[static_cast<std::size_t>(id)];
                    if (members.empty()) continue;
                    // Only the oldest band is marked as aged.
                    sections.push_back(band(std::string(rawValue(id)), title(id), listed, members, restBytes,
                                            id == AgeGroup::Band::overAYear));
                }
                break;
            }
            case DiskAllGrouping::kind:
                // kindSlots is indexed by pool index, hence the step through files[position].
                // Several slots may carry the same kind id, and bySize joins them into one band.
                sections = bySize(
                    listed, rest, restBytes, [&](std::size_t position) { return std::size_t{facts.kindSlots[files[position]]}; },
                    [&](std::size_t slot) { return std::pair(facts.kinds[slot].id, facts.kinds[slot].title); });
                break;
            case DiskAllGrouping::place:
                sections = bySize(
                    listed, rest, restBytes,
                    [&](std::size_t position) { return static_cast<std::size_t>(listed.file(position).candidate.category); },
                    [](std::size_t category) {
                        const auto id = static_cast<DiskCategoryID>(category);
                        return std::pair(std::string(rawValue(id)), title(id));
                    });
                break;
        }
    }
    if (!working.empty()) {
        // The share of working files counts against the whole list.
        sections.push_back(band("system-caches", DiskWording::systemCachesTitle(), listed, working, allBytes));
    }
    return sections;
}

// For callers with a plain list of files: the list serves as its own pool, and kinds gives the
// kind of a file by its path.
std::vector<DiskFileSection> allFilesSections(const std::vector<CategoryFile>& files, DiskAllGrouping grouping,
                                              DiskAllLens lens,
                                              const std::unordered_map<std::string, FileKind>& kinds, Date now,
                                              const std::string& home) {
    // Slots 0 and 1 are fixed for folders and for files of unknown kind, and the loop below relies
    // on that order.
    std::vector<FileKind> table{folderKind(), FileKind{"public.item", "Other"}};
    std::vector<std::uint32_t> slots;
    slots.reserve(files.size());
    for (const auto& file : files) {
        // A folder is never looked up, so an entry for its path in kinds has no effect.
        auto found = file.candidate.isDirectory ? kinds.end() : kinds.find(file.candidate.path);
        if (file.candidate.isDirectory) {
            slots.push_back(0);
        } else if (found == kinds.end()) {
            slots.push_back(1);
        } else {
            // Takes the size before the push, which is the index the new entry gets. Each file
            // found adds its own entry, even for a kind already present: three files of one kind
            // take slots 2, 3 and 4 and still end in one band, since bySize merges by id.
            slots.push_back(static_cast<std::uint32_t>(table.size()));
            table.push_back(found->second);
        }
    }
    const PoolFacts facts = allFilesFacts(files, std::move(table), std::move(slots), false);
    // The identity list, so that position and pool index coincide.
    std::vector<std::size_t> all(files.size());
    for (std::size_t index = 0; index < files.size(); ++index) all[index] = index;
    return allFilesSections(files, all, allFilesRows(files, all, lens, home), facts, grouping, now);
}

}  // namespace vantry
