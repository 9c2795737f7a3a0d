/*
 * Turns document groups into table rows and answers what a selection of row ids means. Rows are
 * made once from the groups and findings, then filtered and sorted into a fresh list, so the
 * prepared rows can be reused for the next search or sort. Heading and file rows share one row
 * type and one id space: a file row's id is its path, a heading's id carries a prefix. The
 * selection functions rely on that difference, and on each heading still carrying its complete
 * group after a search has hidden some files.
 */
#include "disk/OwnFilesGroupRows.h"

#include "base/CountWording.h"

#include "base/PathText.h"
#include "disk/SearchFolding.h"
#include "files/BytesOnce.h"
#include "files/DiskFormat.h"
#include "model/BTMItem.h"
#include "ui/ValueFormatting.h"

#include <algorithm>
#include <compare>

namespace vantry {

namespace {

// Keeps heading ids apart from file ids, which are paths: the group "rest" becomes "group:rest",
// which no absolute path can equal.
constexpr std::string_view kHeadingPrefix = "group:";

// Compares in ascending sense only; the caller turns the result round for a descending column. The
// return after the switch serves a value outside the listed keys and makes it a tie.
std::strong_ordering compareBy(const OwnFilesRow& a, const OwnFilesRow& b, DiskFileSortKey key) {
    switch (key) {
        case DiskFileSortKey::name: return a.nameKey() <=> b.nameKey();
        case DiskFileSortKey::reason: return a.findingKey() <=> b.findingKey();
        case DiskFileSortKey::lastOpened: return a.lastOpenedKey() <=> b.lastOpenedKey();
        case DiskFileSortKey::bytes: return a.sizeKey() <=> b.sizeKey();
    }
    return std::strong_ordering::equal;
}

// Plain substring search, so terms must arrive folded the same way as the key. The terms "rep" and
// "20" both occur in "report 2024", in whatever order they were typed; with no terms the answer is
// true.
bool holdsEveryTerm(const std::string& key, const std::vector<std::string>& terms) {
    return std::all_of(terms.begin(), terms.end(),
                       [&](const std::string& term) { return key.find(term) != std::string::npos; });
}

OwnFilesRow fileRow(const FileCandidate& file, const std::map<std::string, OwnFileFinding>& findings,
                    const std::string& home) {
    OwnFilesRow row;
    row.id = file.path;
    row.content = file;
    row.name = file.name;
    row.subtitle = abbreviatingHome(deletingLastPathComponent(file.path), home);
    // A file without an entry keeps the empty finding and no explanation.
    if (auto found = findings.find(file.path); found != findings.end()) {
        row.finding = found->second.sentence;
        row.explanation = found->second.explanation;
    }
    row.bytes = file.bytes;
    row.lastOpened = file.lastOpened;
    // Folded here once, so that narrowing only has to search the stored key.
    row.searchKey = searchFolded(file.name);
    return row;
}

}  // namespace

std::string headingID(const std::string& groupID) { return std::string(kHeadingPrefix) + groupID; }

std::vector<OwnFilesGroupRows> OwnFilesGroupRows::build(const std::vector<OwnFileGroup>& groups,
                                                        const std::map<std::string, OwnFileFinding>& findings,
                                                        const DiskFileSortOrder& sort,
                                                        const std::vector<std::string>& terms, Date now,
                                                        const std::string& home) {
    return narrow(prepare(groups, findings, now, home), sort, terms);
}

std::vector<OwnFilesGroupRows> OwnFilesGroupRows::prepare(const std::vector<OwnFileGroup>& groups,
                                                          const std::map<std::string, OwnFileFinding>& findings,
                                                          Date now, const std::string& home) {
    std::vector<OwnFilesGroupRows> result;
    result.reserve(groups.size());
    for (const auto& group : groups) {
        // An empty group would leave a heading with nothing under it.
        if (group.files.empty()) continue;
        OwnFilesGroupRows rows;
        rows.files.reserve(group.files.size());
        for (const auto& file : group.files) rows.files.push_back(fileRow(file, findings, home));
        OwnFilesRow& heading = rows.heading;
        heading.id = headingID(group.id);
        // The heading carries the full group, which is how rowPaths can still give every member
        // after narrow has dropped file rows.
        heading.content = group;
        heading.name = group.title;
        heading.finding = group.subtitle(now);
        // The whole group, also the files a search hides; data with several
        // names in it once.
        BytesOnce groupBytes;
        // The tracker is new for each group, so data shared between two groups counts in both
        // headings but once within either.
        for (const auto& file : group.files) heading.bytes += groupBytes.add(file);
        heading.lastOpened = LastOpened::unmeasured();
        heading.decision = group.decision;
        heading.searchKey = searchFolded(group.title);
        // The reference named heading points into rows, so all heading fields must be set before
        // this move.
        result.push_back(std::move(rows));
    }
    return result;
}

// Works on pointers into the prepared rows and copies just the survivors at the end, so sorting
// swaps pointers rather than whole rows and the input stays untouched.
std::vector<OwnFilesGroupRows> OwnFilesGroupRows::narrow(const std::vector<OwnFilesGroupRows>& prepared,
                                                         const DiskFileSortOrder& sort,
                                                         const std::vector<std::string>& terms) {
    std::vector<OwnFilesGroupRows> result;
    result.reserve(prepared.size());
    for (const auto& group : prepared) {
        std::vector<const OwnFilesRow*> kept;
        kept.reserve(group.files.size());
        for (const auto& row : group.files) {
            if (terms.empty() || holdsEveryTerm(row.searchKey, terms)) kept.push_back(&row);
        }
        if (kept.empty()) continue;
        if (!sort.empty()) {
            // Stable, so rows that tie on every key stay in group order; without any sort keys the
            // group order is kept as it is.
            std::stable_sort(kept.begin(), kept.end(), [&](const OwnFilesRow* a, const OwnFilesRow* b) {
                // The first key that differs decides. With size descending and then name
                // ascending, two files of 500 bytes named "b" and "a" tie on size, and the name
                // puts "a" first.
                for (const auto& comparator : sort) {
                    const auto order = compareBy(*a, *b, comparator.key);
                    // Strict comparison in both directions, since the sort needs equal rows to be
                    // less in neither order.
                    if (order != 0) return comparator.ascending ? order < 0 : order > 0;
                }
                return false;
            });
        }
        OwnFilesGroupRows rows;
        // Copied unchanged, so the heading's size and subtitle still describe the whole group
        // while a search is active.
        rows.heading = group.heading;
        rows.files.reserve(kept.size());
        for (const OwnFilesRow* row : kept) rows.files.push_back(*row);
        result.push_back(std::move(rows));
    }
    return result;
}

// The content variant decides, not the id's prefix: a row holding a group is a heading, and
// otherwise its id is already the path.
std::vector<std::string> rowPaths(const OwnFilesRow& row) {
    if (const auto* group = std::get_if<OwnFileGroup>(&row.content)) return group->paths();
    return {row.id};
}

std::vector<std::string> OwnFilesGroupRows::fileIDs(const std::vector<OwnFilesGroupRows>& groups) {
    std::vector<std::string> ids;
    for (const auto& group : groups) {
        for (const auto& row : group.files) ids.push_back(row.id);
    }
    return ids;
}

std::set<std::string> OwnFilesGroupRows::selectedFileIDs(const std::set<std::string>& selection,
                                                         const std::vector<OwnFilesGroupRows>& groups) {
    std::set<std::string> ids;
    for (const auto& group : groups) {
        for (const auto& row : group.files) {
            // Walks the listed rows rather than the selection, so ids of rows no longer shown drop
            // out along with the headings.
            if (selection.contains(row.id)) ids.insert(row.id);
        }
    }
    return ids;
}

std::set<std::string> OwnFilesGroupRows::selectedPaths(const std::set<std::string>& selection,
                                                       const std::vector<OwnFilesGroupRows>& groups) {
    std::set<std::string> paths;
    for (const auto& group : groups) {
        if (selection.contains(group.heading.id)) {
            // The heading's paths come from its stored group: with 5 members of which a search
            // shows 2, selecting the heading gives all 5. The set absorbs files that are also
            // selected on their own.
            for (auto& path : rowPaths(group.heading)) paths.insert(std::move(path));
        }
        for (const auto& row : group.files) {
            if (selection.contains(row.id)) paths.insert(row.id);
        }
    }
    return paths;
}

std::vector<std::string> OwnFilesGroupRows::visiblePaths(const std::vector<OwnFilesGroupRows>& groups,
                                                         const std::set<std::string>& expanded) {
    std::vector<std::string> paths;
    for (const auto& group : groups) {
        // Expansion is looked up by the prefixed heading id, not by the bare group id.
        if (!expanded.contains(group.heading.id)) continue;
        for (const auto& row : group.files) paths.push_back(row.id);
    }
    return paths;
}

std::vector<std::string> OwnFilesGroupRows::chosenPaths(const std::set<std::string>& ids,
                                                        const std::vector<OwnFilesGroupRows>& groups) {
    // Expands headings to paths first, then lets the listed rows pick from them. A heading over 5
    // files of which a search shows 2 therefore chooses those 2, in table order, whether or not
    // the group is open.
    const std::set<std::string> wanted = selectedPaths(ids, groups);
    std::vector<std::string> chosen;
    std::set<std::string> taken;
    for (const auto& group : groups) {
        for (const auto& row : group.files) {
            // The insert reports whether the path is new, so a path listed in two groups is taken
            // at its first place.
            if (wanted.contains(row.id) && taken.insert(row.id).second) chosen.push_back(row.id);
        }
    }
    return chosen;
}

std::optional<std::pair<std::vector<std::string>, std::string>> OwnFilesGroupRows::quickLookRequest(
    const std::set<std::string>& ids, const std::vector<OwnFilesGroupRows>& groups,
    const std::set<std::string>& expanded) {
    std::vector<std::string> chosen = chosenPaths(ids, groups);
    if (chosen.empty()) return std::nullopt;
    // Copied before the list itself is moved into the result below.
    std::string start = chosen.front();
    if (chosen.size() == 1) return std::pair(visiblePaths(groups, expanded), std::move(start));
    return std::pair(std::move(chosen), std::move(start));
}

std::string ownFileSizeText(const OwnFilesRow& row) {
    return diskByteFormatter().string(std::max<std::int64_t>(row.bytes, 0));
}

std::string ownFileDateText(const OwnFilesRow& row) {
    if (auto date = row.lastOpened.date()) return monthYearStyle().format(*date);
    return "\u2014";
}

std::string ownFileSpokenText(const OwnFilesRow& row) {
    std::vector<std::string> parts{row.name, row.finding};
    if (row.decision) parts.push_back(row.decision->title + ". Keeps " + row.decision->keeps + ".");
    parts.push_back(ownFileSizeText(row));
    std::string text;
    for (const auto& part : parts) {
        // Skipping empty parts avoids a doubled comma: the name "Notes", no finding and a size of
        // "2 MB" read as "Notes, 2 MB".
        if (part.empty()) continue;
        if (!text.empty()) text += ", ";
        text += part;
    }
    return text;
}

std::string ownFilesSummary(const std::vector<OwnFilesGroupRows>& rows, const std::vector<OwnFileGroup>& groups) {
    std::size_t files = 0;
    // One tracker spans all groups here, so the total can be lower than the sum of the headings'
    // sizes when groups share data.
    BytesOnce bytes;
    for (const auto& group : rows) {
        files += group.files.size();
        for (const auto& row : group.files) {
            const auto* file = std::get_if<FileCandidate>(&row.content);
            if (file) {
                bytes.add(*file);
            } else {
                bytes.add(row.bytes, nullptr);
            }
        }
    }
    std::string summary = formatCountMessage("{count, plural, one {# file} other {# files}}",
                                             static_cast<std::int64_t>(files)) +
                          " · " + diskByteFormatter().string(std::max<std::int64_t>(bytes.total(), 0));
    // Counted from the groups, not the rows, so this number does not follow a search that hides
    // files, while the file count and size do.
    const auto settled = std::count_if(groups.begin(), groups.end(),
                                       [](const OwnFileGroup& group) { return group.decision.has_value(); });
    if (settled >= 1) {
        summary += formatCountMessage(
            "{count, plural, one { · # set Vantry can settle for you} other { · # sets Vantry "
            "can settle for you}}",
            settled);
    }
    return summary;
}

}  // namespace vantry
