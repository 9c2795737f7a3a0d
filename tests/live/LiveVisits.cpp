#include "live/LiveVisits.h"

#include <algorithm>

namespace vantry::live {

std::vector<LiveVisit>& liveVisits() {
    static std::vector<LiveVisit> visits;
    return visits;
}

std::vector<const LiveVisit*> visitsNamed(const std::string& only) {
    std::vector<const LiveVisit*> found;
    for (const LiveVisit& visit : liveVisits())
        if ((only == "visits" && !visit.onlyByName) || only == "visit:" + visit.name) found.push_back(&visit);
    std::sort(found.begin(), found.end(), [](const LiveVisit* a, const LiveVisit* b) { return a->name < b->name; });
    return found;
}

}  // namespace vantry::live
