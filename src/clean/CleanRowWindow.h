#pragma once

#include "clean/CleanFinding.h"

#include <cstdint>
#include <vector>

namespace vantry {

// The rows of one section as its card shows them: a long section folds to
// its first rows until the user asks for all of them.
struct CleanRowWindow {
    static constexpr std::size_t kShownWhenFolded = 8;
    // A section folds only when that hides more than this many rows.
    static constexpr std::size_t kLeastHidden = 2;

    std::vector<CleanFinding> shown;
    int hiddenCount = 0;
    std::int64_t hiddenBytes = 0;
    bool isCappable = false;  // long enough to fold, folded now or not

    static CleanRowWindow of(const std::vector<CleanFinding>& rows, bool showingAll);

    bool hasHidden() const { return hiddenCount > 0; }

    friend bool operator==(const CleanRowWindow&, const CleanRowWindow&) = default;
};

}  // namespace vantry
