#pragma once

#include "base/Dates.h"
#include "monitoring/ShotwellLibrary.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// One measured folder of the overview's bench: what its visible top-level
// entries hold, how much of it went untouched since a cutoff, and its
// biggest entries.
struct BenchFolder {
    std::int64_t bytes = 0;
    int itemCount = 0;  // visible top-level entries, sized or not
    std::optional<std::int64_t> untouchedBytes;  // only with a cutoff
    std::optional<int> untouchedItemCount;
    std::vector<std::string> sample;  // up to 4 of the biggest entries (of the untouched, with a cutoff)
    // What was left unread, as the sentence that says why (a Trash that is a
    // symbolic link shows another folder's contents); "" when all was read.
    std::string leftAlone;

    friend bool operator==(const BenchFolder&, const BenchFolder&) = default;

    using Deadline = std::chrono::steady_clock::time_point;

    // Sizes every visible top-level entry whole (links not followed, other
    // disks not entered at any depth: an entry that is itself a mount point
    // is no entry of the folder). Nothing when the folder lies in another app's data
    // and the scope does not reach it, cannot be listed, or the deadline
    // passes before the last entry is sized: a partial total is never given.
    // A folder that does not exist, or a file where it would be, measures
    // as empty.
    // Blocking.
    static std::optional<BenchFolder> measure(const std::string& folder, std::optional<Date> untouchedSince,
                                              bool readsOtherAppData, Deadline deadline);
    // The first of the places a folder may be that is there, measured; none
    // there measures as empty, as one folder not there does: a home without
    // the folder has nothing in it, which is no failed reading.
    static std::optional<BenchFolder> measureFirst(const std::vector<std::string>& places,
                                                   std::optional<Date> untouchedSince, bool readsOtherAppData,
                                                   Deadline deadline);

    // Every Photos library (a visible "*.photoslibrary" entry of one of the
    // Pictures folders) sized whole, in path order, then every Shotwell
    // library of `shotwell` whose database is there (what it imported and
    // what it keeps of its own), each within its own budget from when its
    // turn comes. Nothing when there is none, or when any one lies outside
    // the scope, cannot be read or runs out of time: a total missing a
    // library would pass for the whole.
    // Blocking.
    static std::optional<std::int64_t> measurePhotos(const std::vector<std::string>& picturesFolders,
                                                     const std::vector<ShotwellLibrary>& shotwell,
                                                     bool readsOtherAppData,
                                                     std::chrono::steady_clock::duration budget);
};

}  // namespace vantry
