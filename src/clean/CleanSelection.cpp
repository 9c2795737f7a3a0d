#include "clean/CleanSelection.h"

namespace vantry {

CleanTickClass tickClass(CleanTarget target) {
    if (disposal(target) == CleanDisposal::reportOnly) return CleanTickClass::reportOnly;
    if (isUserFiles(target)) return CleanTickClass::optIn;
    return CleanTickClass::tickedByDefault;
}

bool CleanSelection::isSelectable(const CleanFinding& finding) {
    return tickClass(finding.target) != CleanTickClass::reportOnly;
}

bool CleanSelection::isTicked(const CleanFinding& finding) const {
    switch (tickClass(finding.target)) {
        case CleanTickClass::reportOnly: return false;
        // The id is built only when there is an exception to look it up in.
        case CleanTickClass::optIn: return !optedIn.empty() && optedIn.contains(finding.id());
        case CleanTickClass::tickedByDefault: return unticked.empty() || !unticked.contains(finding.id());
    }
    return false;
}

void CleanSelection::toggle(const CleanFinding& finding) {
    auto flip = [](std::set<std::string>& set, std::string id) {
        if (!set.erase(id)) set.insert(std::move(id));
    };
    switch (tickClass(finding.target)) {
        case CleanTickClass::reportOnly: return;
        case CleanTickClass::optIn: flip(optedIn, finding.id()); return;
        case CleanTickClass::tickedByDefault: flip(unticked, finding.id()); return;
    }
}

void CleanSelection::setTicked(const std::vector<CleanFinding>& findings, bool ticked) {
    for (const auto& finding : findings) {
        if (isTicked(finding) != ticked) toggle(finding);
    }
}

void CleanSelection::reset() {
    unticked.clear();
    optedIn.clear();
}

std::vector<CleanFinding> CleanSelection::tickedFindings(const std::vector<CleanFinding>& findings) const {
    std::vector<CleanFinding> ticked;
    for (const auto& finding : findings) {
        if (isTicked(finding)) ticked.push_back(finding);
    }
    return ticked;
}

}  // namespace vantry
