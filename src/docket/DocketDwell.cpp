#include "docket/DocketDwell.h"

#include "base/CountWording.h"

#include <vector>

namespace vantry {

namespace {

double secondsBetween(Date from, Date to) { return std::chrono::duration<double>(to - from).count(); }

}  // namespace

std::set<std::string> DocketDwell::update(const std::set<std::string>& present, Date now) {
    for (const auto& id : present) {
        auto [first, added] = firstSeen.try_emplace(id, now);
        lastSeen[id] = now;
        if (secondsBetween(first->second, now) >= kDwellSeconds) settledIDs.insert(id);
    }
    std::vector<std::string> gone;
    for (const auto& [id, first] : firstSeen) {
        if (present.contains(id)) continue;
        auto last = lastSeen.find(id);
        if (last == lastSeen.end()) continue;
        const double gap = secondsBetween(last->second, now);
        const double limit = settledIDs.contains(id) ? kSettledHysteresisSeconds : kDwellSeconds;
        if (gap >= limit) gone.push_back(id);
    }
    for (const auto& id : gone) forget(id);
    return settledIDs;
}

void DocketDwell::forget(const std::string& id) {
    firstSeen.erase(id);
    lastSeen.erase(id);
    settledIDs.erase(id);
}

std::optional<Date> DocketDwell::nextSettling(const std::set<std::string>& present) const {
    std::optional<Date> next;
    for (const auto& id : present) {
        if (settledIDs.contains(id)) continue;
        auto first = firstSeen.find(id);
        if (first == firstSeen.end()) continue;
        const Date at = first->second + std::chrono::duration_cast<Date::duration>(
                                            std::chrono::duration<double>(kDwellSeconds));
        if (!next || at < *next) next = at;
    }
    return next;
}

std::string anytimeTitle(DocketAnytime anytime) {
    return anytime == DocketAnytime::checkup ? "Run a checkup" : "Ask Vantry";
}

std::string anytimeDetail(DocketAnytime anytime) {
    return anytime == DocketAnytime::checkup ? "A deeper look than this page takes" : "Anything, in your own words";
}

std::optional<std::string> bringBackLabel(int putAside, int silenced) {
    const int hidden = putAside + silenced;
    if (hidden < 1) return std::nullopt;
    return formatCountMessage("{count, plural, =1 {Bring back the one you set aside} other {Bring back the # you set aside}}",
                              hidden);
}

}  // namespace vantry
