#pragma once

#include "base/Dates.h"
#include "base/RawEnum.h"

#include <map>
#include <optional>
#include <set>
#include <string>

namespace vantry {

// How long an urgent task has been present: it shows once it has been for
// 6 s; a shown one that goes away is forgotten 20 s after it was last seen,
// one never shown after 6 s, so a flicker neither hides nor re-announces it.
struct DocketDwell {
    static constexpr double kDwellSeconds = 6.0;
    static constexpr double kSettledHysteresisSeconds = 20.0;

    std::map<std::string, Date> firstSeen;
    std::map<std::string, Date> lastSeen;
    std::set<std::string> settledIDs;

    // Notes the ids present now and returns the settled ones.
    std::set<std::string> update(const std::set<std::string>& present, Date now);
    void forget(const std::string& id);
    // The next moment an id present now would settle; nothing when every
    // present id has settled.
    std::optional<Date> nextSettling(const std::set<std::string>& present) const;

    friend bool operator==(const DocketDwell&, const DocketDwell&) = default;
};

// A sheet a verb asks the overview page to open.
enum class DocketReview { plunge };

template <>
struct RawNames<DocketReview> {
    static constexpr std::array names{"plunge"};
};

// What the digest offers at any time, below its tasks.
enum class DocketAnytime { checkup, ask };

template <>
struct RawNames<DocketAnytime> {
    static constexpr std::array names{"checkup", "ask"};
};

std::string anytimeTitle(DocketAnytime anytime);
std::string anytimeDetail(DocketAnytime anytime);

// "Bring back the one you set aside", "Bring back the 3 you set aside";
// nothing when nothing is hidden.
std::optional<std::string> bringBackLabel(int putAside, int silenced);

}  // namespace vantry
