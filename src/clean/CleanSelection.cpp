#include "clean/CleanSelection.h"

namespace vantry {

CleanTickClass tickClass(CleanTarget target) {
    if (disposal(target) == CleanDisposal::reportOnly) return CleanTickClass::reportOnly;
    if (isUserFiles(target)) return CleanTickClass::optIn;
    return CleanTickClass::tickedByDefault;
}

CleanTickClass tickClass(const CleanFinding& finding) {
    const CleanTickClass kind = tickClass(finding.target);
    return kind == CleanTickClass::tickedByDefault && finding.userFiles > 0 ? CleanTickClass::optIn : kind;
}

bool CleanSelection::isSelectable(const CleanFinding& finding) {
    return tickClass(finding.target) != CleanTickClass::reportOnly;
}

bool CleanSelection::isTicked(const CleanFinding& finding) const {
    switch (tickClass(finding)) {
        case CleanTickClass::reportOnly: return false;
        // The id is built only when there is an exception to look it up in.
        case CleanTickClass::optIn: return !optedIn.empty() && optedIn.contains(finding.id());
        case CleanTickClass::tickedByDefault: return unticked.empty() || !unticked.contains(finding.id());
    }
    return false;
}

bool CleanSelection::isTicked(CleanTickClass kind, const std::string& id) const {
    switch (kind) {
        case CleanTickClass::reportOnly: return false;
        case CleanTickClass::optIn: return !optedIn.empty() && optedIn.contains(id);
        case CleanTickClass::tickedByDefault: return unticked.empty() || !unticked.contains(id);
    }
    return false;
}

void CleanSelection::toggle(const CleanFinding& finding) {
    auto flip = [](std::unordered_set<std::string>& set, std::string id) {
        if (!set.erase(id)) set.insert(std::move(id));
    };
    switch (tickClass(finding)) {
        case CleanTickClass::reportOnly: return;
        case CleanTickClass::optIn: flip(optedIn, finding.id()); return;
        case CleanTickClass::tickedByDefault: flip(unticked, finding.id()); return;
    }
}

void CleanSelection::setTicked(const std::vector<CleanFinding>& findings, bool ticked) {
    // Room for every id that may go in, so the sets grow once.
    (ticked ? optedIn : unticked).reserve((ticked ? optedIn : unticked).size() + findings.size());
    for (const auto& finding : findings) {
        const CleanTickClass kind = tickClass(finding);
        if (kind == CleanTickClass::reportOnly) continue;
        // Nothing to take out of an empty set: no id to build.
        if (kind == CleanTickClass::optIn && !ticked && optedIn.empty()) continue;
        if (kind == CleanTickClass::tickedByDefault && ticked && unticked.empty()) continue;
        // Ticking takes an id out of `unticked` or puts it into `optedIn`;
        // unticking the reverse. The id is built once.
        std::string id = finding.id();
        if (kind == CleanTickClass::optIn) {
            if (ticked) {
                optedIn.insert(std::move(id));
            } else {
                optedIn.erase(id);
            }
        } else if (ticked) {
            unticked.erase(id);
        } else {
            unticked.insert(std::move(id));
        }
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
