#pragma once

#include "base/Dates.h"
#include "model/DiskCategoryID.h"
#include "model/EvidenceKind.h"
#include "model/UUID.h"
#include "removal/CleanTarget.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <expected>
#include <map>
#include <string>
#include <vector>

namespace vantry {

// Why a stored clean record could not be read.
enum class CleanRecordError {
    malformed,        // not an object, a required key missing, or a value of the wrong type
    unknownRawValue,  // a category, target or evidence name this version does not know
};

std::string userMessage(CleanRecordError error);

// One finished clean, from the clean page, the scheduled clean or the disk
// pages alike.
struct CleanRecord {
    UUID id;
    Date finishedAt;
    // Bytes that left the disk for good (what was moved to the Trash is
    // still on the disk: `bytesTrashed`, freed only when the Trash is
    // emptied, which records it then).
    std::int64_t bytesRemoved = 0;
    // What went, as its plan counted it: files, and folders (`folderCount`)
    // each counted once, never the files inside them. Records from before
    // folders were counted hold every item in `fileCount`.
    int fileCount = 0;
    std::vector<DiskCategoryID> categories;
    std::vector<CleanTarget> cleanTargets;
    std::map<EvidenceKind, int> evidence;
    std::int64_t bytesTrashed = 0;
    int folderCount = 0;

    friend bool operator==(const CleanRecord&, const CleanRecord&) = default;

    // The stored form: all seven keys (and "bytesTrashed" when anything went
    // to the Trash, "folderCount" when folders went), dates as internet date-times, the evidence as a flat
    // array of name, count, name, count.
    nlohmann::json toJSON() const;

    // A missing or null "id" gets a fresh random one; missing or null
    // collections, "bytesTrashed" and "folderCount" are empty; other keys are ignored.
    static std::expected<CleanRecord, CleanRecordError> fromJSON(const nlohmann::json& json);
};

}  // namespace vantry
