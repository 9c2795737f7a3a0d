#pragma once

#include "base/Dates.h"
#include "base/RawEnum.h"
#include "disk/CategoryFile.h"

#include <array>
#include <string>
#include <vector>

namespace vantry {

// The files of a list that fall in one age band by their last opening,
// measured back from now (rolling windows, not calendar periods).
struct AgeGroup {
    enum class Band { overAYear, earlierThisYear, thisMonth, undated };

    Band id = Band::undated;
    std::vector<CategoryFile> files;

    // The bands that received files, in band order, each keeping input order.
    // Over 365 days: overAYear; over 30 days: earlierThisYear; otherwise
    // (a future date too): thisMonth; never opened or unmeasured: undated.
    static std::vector<AgeGroup> groups(const std::vector<CategoryFile>& files, Date now);
    // The band one last opening falls in.
    static Band bandOf(const LastOpened& lastOpened, Date now);

    friend bool operator==(const AgeGroup&, const AgeGroup&) = default;
};

template <>
struct RawNames<AgeGroup::Band> {
    static constexpr std::array names{"overAYear", "earlierThisYear", "thisMonth", "undated"};
};

// "Over a year ago", "Earlier this year", "This month", "No date recorded".
std::string title(AgeGroup::Band band);

}  // namespace vantry
