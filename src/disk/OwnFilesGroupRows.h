#pragma once

#include "base/Dates.h"
#include "disk/DiskFileListPreparation.h"
#include "disk/OwnFileFinding.h"
#include "disk/OwnFileGroup.h"
#include "disk/OwnFilesRow.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vantry {

// One group of the own-documents table: its heading row and the file rows
// it shows, in display order.
struct OwnFilesGroupRows {
    OwnFilesRow heading;
    std::vector<OwnFilesRow> files;

    friend bool operator==(const OwnFilesGroupRows&, const OwnFilesGroupRows&) = default;

    // The table's groups: each group's files searched (every term must be in
    // the folded name) and sorted within the group; a group with no file
    // left is dropped. Groups keep their order, and a heading's size counts
    // the whole group, hidden files too. `home` is written as "~" in folders.
    static std::vector<OwnFilesGroupRows> build(const std::vector<OwnFileGroup>& groups,
                                                const std::map<std::string, OwnFileFinding>& findings,
                                                const DiskFileSortOrder& sort, const std::vector<std::string>& terms,
                                                Date now, const std::string& home);

    // The same in two steps, so a new sort or search costs no folding or
    // wording: every row made once for a survey, in group order...
    static std::vector<OwnFilesGroupRows> prepare(const std::vector<OwnFileGroup>& groups,
                                                  const std::map<std::string, OwnFileFinding>& findings, Date now,
                                                  const std::string& home);
    // ...then searched and sorted within each group.
    static std::vector<OwnFilesGroupRows> narrow(const std::vector<OwnFilesGroupRows>& prepared,
                                                 const DiskFileSortOrder& sort, const std::vector<std::string>& terms);

    // The ids of every file row (headings left out), group by group.
    static std::vector<std::string> fileIDs(const std::vector<OwnFilesGroupRows>& groups);
    // The file rows' ids the selection holds; heading ids never pass.
    static std::set<std::string> selectedFileIDs(const std::set<std::string>& selection,
                                                 const std::vector<OwnFilesGroupRows>& groups);
    // The paths a selection stands for: a heading gives its whole group
    // (files the search hides too), a file row gives its path.
    static std::set<std::string> selectedPaths(const std::set<std::string>& selection,
                                               const std::vector<OwnFilesGroupRows>& groups);

    // The paths of every file row of the open groups, in table order.
    static std::vector<std::string> visiblePaths(const std::vector<OwnFilesGroupRows>& groups,
                                                 const std::set<std::string>& expanded);
    // The listed files a set of row ids chooses, in table order, each once.
    static std::vector<std::string> chosenPaths(const std::set<std::string>& ids,
                                                const std::vector<OwnFilesGroupRows>& groups);
    // The Quick Look walk for a set of row ids: (paths, start). One chosen
    // file walks every open group's files; several walk only themselves.
    // Nothing when the ids choose no file.
    static std::optional<std::pair<std::vector<std::string>, std::string>> quickLookRequest(
        const std::set<std::string>& ids, const std::vector<OwnFilesGroupRows>& groups,
        const std::set<std::string>& expanded);
};

// A row's paths: a file row's own, a heading's every file in group order.
std::vector<std::string> rowPaths(const OwnFilesRow& row);

// The heading row's id of a group.
std::string headingID(const std::string& groupID);

// What a name cell reads out: name, finding, the decision's sentence, size.
std::string ownFileSpokenText(const OwnFilesRow& row);
// "Mar 2024" when opened, else "—".
std::string ownFileDateText(const OwnFilesRow& row);
// The row's size; a negative count reads as 0.
std::string ownFileSizeText(const OwnFilesRow& row);

// The page subtitle: "<n> files · <size>" and, with sets that carry a
// decision, "· 1 set Vantry can settle for you".
std::string ownFilesSummary(const std::vector<OwnFilesGroupRows>& rows, const std::vector<OwnFileGroup>& groups);

}  // namespace vantry
