#pragma once

#include "disk/VersionComparison.h"
#include "files/DocumentDuplicateSet.h"
#include "files/FileCandidate.h"

#include <optional>
#include <string>

namespace vantry {

// The words of the versions page, its panes, evidence and chips.
struct VersionWording {
    // "3 versions in ~/Documents · 1.2 MB total" ("copies" for exact copies);
    // the folder is the first member's, empty for an empty family.
    static std::string subtitle(const DocumentDuplicateSet& family, const std::string& home);
    // "3 versions, oldest first" or "2 copies, smallest first".
    static std::string stripTitle(const DocumentDuplicateSet& family);
    // The date a pane and a chip show: the last opening, else the creation
    // (day, abbreviated month, year); nothing without either.
    static std::optional<std::string> shownDate(const FileCandidate& file);
    // The size; a negative count reads as 0.
    static std::string sizeText(const FileCandidate& file);
    // A pane's facts: folder · size · "<n> pages" · date, each only when known.
    static std::string paneFacts(const FileCandidate& file, std::optional<int> pages, const std::string& home);
    // What a chip reads out: label, size, date (or "—"), "identical to …",
    // "selected"; the page count is not read.
    static std::string chipSpoken(const std::string& label, const FileCandidate& file,
                                  const std::optional<std::string>& twin, bool isMarked);
    // "Evidence. <headline>. <what differs>".
    static std::string evidenceSpoken(VersionVerdict verdict);
};

}  // namespace vantry
