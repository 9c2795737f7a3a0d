#pragma once

#include "base/HashCombine.h"
#include "base/Outcome.h"
#include "files/DocumentDuplicateSet.h"
#include "files/FileCandidate.h"
#include "model/FileKind.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The finished survey of the user's documents: every document listed, the
// families of copies and versions found, each file's kind, the duplicate
// ladder's answer (path -> "<length>-<digest>") with what it could not
// compare, and the places that could not be read.
struct DocumentSurvey {
    std::vector<FileCandidate> files;
    std::vector<DocumentDuplicateSet> duplicates;
    std::map<std::string, FileKind> kinds;
    std::map<std::string, std::string> digests;
    int unreadableLocations = 0;
    // How comparing the files of one size went, and the files it could not
    // compare (sorted): with the digest module missing these may be copies or
    // not, and nothing may say either.
    Outcome comparison = Outcome::nothing();
    std::vector<std::string> uncompared;

    friend bool operator==(const DocumentSurvey&, const DocumentSurvey&) = default;

    // The page count of a file named like a PDF (by its extension, in any
    // case); nothing for other files (not even opened) and for files that do
    // not open as a PDF.
    static std::optional<int> pageCount(const std::string& path);
};

// Where a running survey is.
struct DocumentSurveyProgress {
    enum class Stage { listing, comparing };

    Stage stage = Stage::listing;
    int done = 0;
    int total = 0;

    friend bool operator==(const DocumentSurveyProgress&, const DocumentSurveyProgress&) = default;
};

}  // namespace vantry

template <>
struct std::hash<vantry::DocumentSurveyProgress> {
    std::size_t operator()(const vantry::DocumentSurveyProgress& progress) const {
        std::size_t seed = 0;
        vantry::hashInto(seed, static_cast<int>(progress.stage));
        vantry::hashInto(seed, progress.done);
        vantry::hashInto(seed, progress.total);
        return seed;
    }
};
