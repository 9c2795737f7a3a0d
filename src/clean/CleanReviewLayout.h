#pragma once

#include "clean/CleanEvidence.h"
#include "clean/CleanFinding.h"
#include "clean/CleanLaneScope.h"
#include "clean/CleanReviewBand.h"
#include "clean/CleanReviewSection.h"
#include "clean/CleanRowOrder.h"
#include "files/CleanFileKind.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// How the findings of a scan are laid out for review: the user's own files
// first, then one band per cleanup group; a section per target (per file
// kind for big untouched files); rows picked and ordered for the page's
// lane, search and sort. Pure and stateless; callable from any thread.
struct CleanReviewLayout {
    // The whole layout; bands and targets without findings are left out.
    static std::vector<CleanReviewBand> bands(const std::vector<CleanFinding>& findings);
    // One target's sections, its findings kept in their order.
    static std::vector<CleanReviewSection> sections(CleanTarget target, std::vector<CleanFinding> findings);
    // The bands as the page shows them: each section's rows through the lane
    // and the search (trimmed, case-insensitive, in the name, the path or the
    // target's title), sorted, reversed when `ascending` is not the order's
    // default; emptied sections and bands are dropped, counts kept.
    static std::vector<CleanReviewBand> visibleBands(const std::vector<CleanReviewBand>& bands, CleanLaneScope lane,
                                                     std::string_view query, CleanRowOrder order, bool ascending);

    // The file kind whose section lists the finding (big untouched files are
    // split by kind); none when its target has one section.
    static std::optional<CleanFileKind> sectionKind(const CleanFinding& finding);

    // The evidence every finding carries; none when they differ or there are none.
    static std::optional<CleanEvidence> sharedEvidence(const std::vector<CleanFinding>& findings);
    // The last three path components for leftovers and build folders, else
    // the display name.
    static std::string rowName(const CleanFinding& finding);
    // The last `components` (at least one) non-empty components joined by
    // "/", without a leading slash; the path itself when it has none.
    static std::string trailingPath(std::string_view path, int components);
    // The texts a search matches: the display name, the path, the target's title.
    static std::vector<std::string> searchTexts(const CleanFinding& finding);
    // What cleaning that many bytes of a disposal does, in one sentence.
    static std::string disposalSentence(std::int64_t bytes, CleanDisposal disposal);
};

}  // namespace vantry
