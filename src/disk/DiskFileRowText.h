#pragma once

#include "disk/AgeGroup.h"
#include "disk/CategoryFile.h"
#include "disk/DiskFileRow.h"
#include "disk/DiskFileSection.h"
#include "model/EvidenceKind.h"

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// What the cells of a disk file row say, worked out once for every layout.
struct DiskFileRowText {
    // "—" while unmeasured, else the disk byte count (a negative one as 0).
    static std::string size(const DiskFileRow& row);
    // Month and year of the last opening; "—" for never and unmeasured.
    static std::string date(const DiskFileRow& row);
    // One date of each month of this year and the dash, and one size of each
    // magnitude and the dash: a list's widest date or size is among them.
    static std::vector<std::string> everyDateShape();
    static std::vector<std::string> everySizeShape();
    // What is read for the date: the date, "Never" or "No record".
    static std::string spokenDate(const DiskFileRow& row);
    // Size, the month and year when opened, and the folder ("~" for home),
    // joined by " · ".
    static std::string previewSummary(const DiskFileRow& row, const std::string& home);
    // "<n> files · <size>" under a folder of the column browser.
    static std::string folderCountLine(std::size_t files, std::int64_t bytes);
    // "Quick Look" / "Quick Look 3 Files", "Keep" / "Keep 1,204 Files".
    static std::string quickLookTitle(std::size_t count);
    static std::string keepTitle(std::size_t count);
};

// Why a file may go, and the longer word on it.
std::string evidenceReason(EvidenceKind evidence);
std::string evidenceExplanation(EvidenceKind evidence);

// A category's file as a row: its reason from its evidence, else from its
// concern; a quiet cache drawn as its owner's, a folder as a folder.
DiskFileRow categoryRow(const CategoryFile& file);

// One age band of a category as a section: titled by the band, "<n> files
// · <size>", aged over a year, "<n> need you" as its note when any do, and
// the reason its rows all share.
DiskFileSection categorySection(AgeGroup::Band band, const std::vector<CategoryFile>& files);

// The category's files sectioned by age band, kept files left out.
std::vector<DiskFileSection> categorySections(const std::vector<CategoryFile>& files,
                                              const std::set<std::string>& keptPaths, Date now);

}  // namespace vantry
