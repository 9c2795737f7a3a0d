/*
 * Files are split into bands by the time since their last opening: bandOf picks the band for one
 * file, and groups uses it to fill one list per band, then drops the empty ones.
 */
#include "disk/AgeGroup.h"

namespace vantry {

namespace {

constexpr double kYearSeconds = 31'536'000;
constexpr double kMonthSeconds = 2'592'000;

}  // namespace

AgeGroup::Band AgeGroup::bandOf(const LastOpened& lastOpened, Date now) {
    auto date = lastOpened.date();
    if (!date) return AgeGroup::Band::undated;
    const double interval = std::chrono::duration<double>(now - *date).count();
    // Both limits are exclusive: exactly 365 days is still earlierThisYear. A future date gives a
    // negative interval and so passes neither test.
    if (interval > kYearSeconds) return AgeGroup::Band::overAYear;
    if (interval > kMonthSeconds) return AgeGroup::Band::earlierThisYear;
    return AgeGroup::Band::thisMonth;
}

std::vector<AgeGroup> AgeGroup::groups(const std::vector<CategoryFile>& files, Date now) {
    constexpr auto bands = allCases<Band>();
    std::array<std::vector<CategoryFile>, bands.size()> filed;
    // The band's numeric value is the index, so the values must run from 0 without gaps.
    for (const auto& file : files) filed[static_cast<std::size_t>(bandOf(file.candidate.lastOpened, now))].push_back(file);
    std::vector<AgeGroup> result;
    for (Band band : bands) {
        auto& list = filed[static_cast<std::size_t>(band)];
        if (!list.empty()) result.push_back(AgeGroup{band, std::move(list)});
    }
    return result;
}

std::string title(AgeGroup::Band band) {
    switch (band) {
        case AgeGroup::Band::overAYear: return "Over a year ago";
        case AgeGroup::Band::earlierThisYear: return "Earlier this year";
        case AgeGroup::Band::thisMonth: return "This month";
        case AgeGroup::Band::undated: return "No date recorded";
    }
    return {};
}

}  // namespace vantry
