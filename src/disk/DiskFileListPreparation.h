#pragma once

#include "disk/DiskFileSection.h"

#include <compare>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vantry {

// The columns a file list sorts by.
enum class DiskFileSortKey { name, reason, lastOpened, bytes };

struct DiskFileSortComparator {
    DiskFileSortKey key = DiskFileSortKey::name;
    bool ascending = true;

    friend bool operator==(const DiskFileSortComparator&, const DiskFileSortComparator&) = default;
};

// Earlier comparators first; a later one breaks the ties of those before it.
using DiskFileSortOrder = std::vector<DiskFileSortComparator>;

// What the browser draws, and three facts about it.
struct PreparedFileList {
    std::vector<DiskFileSection> sections;
    std::vector<std::string> visiblePaths;             // every row's path, in display order
    std::unordered_set<std::string> structurePaths;    // visible paths the disk's or an account's shape holds
    std::unordered_set<std::string> unmeasuredPaths;   // every input row still waiting for a size

    friend bool operator==(const PreparedFileList&, const PreparedFileList&) = default;
};

// Searches, sorts and finishes the sections. A search keeps only the sections
// with matching rows, gives them the search summary as their stat and drops
// their notes. Stopped before any section, it returns the empty result.
PreparedFileList prepareFileSections(const std::vector<DiskFileSection>& sections, const DiskFileSortOrder& sortOrder,
                                     std::string_view query, std::stop_token stop = {});

// The paths of the list that make up the shape of the disk or of an account
// below the root; every caller passes "/". A selection leaves them out.
std::unordered_set<std::string> structuralPaths(const std::vector<std::string>& paths, std::string_view root);

// The query folded like the rows' keys and split at white space.
std::vector<std::string> searchTokens(std::string_view query);

// The rows whose folded name holds every token (as bytes), in order.
std::vector<DiskFileRow> rowsMatching(const std::vector<DiskFileRow>& rows, const std::vector<std::string>& tokens);

// "<matching> of <all> · <size of the matching rows>".
std::string searchStat(const std::vector<DiskFileRow>& matching, const std::vector<DiskFileRow>& all);

// Stable: rows the order calls the same keep their order.
std::vector<DiskFileRow> sortRows(std::vector<DiskFileRow> rows, const DiskFileSortOrder& sortOrder);

// Byte order, except that runs of ASCII digits compare as numbers (leading
// zeros do not count): "file2" < "file10", "file007" == "file7".
std::strong_ordering naturalCompare(std::string_view a, std::string_view b);

// The reason every row of a section shares: two rows or more, all with the
// first row's reason, none needing the user. Sets both shared fields.
void applySharedReason(DiskFileSection& section);

// The Quick Look walk over the current selection: (paths, start). One
// selected row walks the whole visible list from it; several walk only the
// selected visible rows. Nothing when no visible row is selected.
std::optional<std::pair<std::vector<std::string>, std::string>> quickLookWalkPaths(
    const std::vector<std::string>& visible, const std::set<std::string>& selected);

}  // namespace vantry
