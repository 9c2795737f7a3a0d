#include "clean/CleanScanSnapshot.h"

#include <algorithm>

namespace vantry {

std::int64_t CleanScanSnapshot::totalBytes() const {
    std::int64_t total = 0;
    for (const auto& finding : findings) {
        if (finding.target != CleanTarget::purgeableSpace) total += finding.bytes;
    }
    return total;
}

CleanHeadlineSplit CleanScanSnapshot::headlineSplit() const {
    CleanHeadlineSplit split;
    for (const auto& finding : findings) {
        switch (laneOf(finding)) {
            case CleanDisposal::permanent:
                split.permanentBytes += finding.bytes;
                break;
            case CleanDisposal::trash:
                split.trashBytes += finding.bytes;
                break;
            case CleanDisposal::reportOnly:
                break;
        }
    }
    return split;
}

std::vector<CleanFinding> CleanScanSnapshot::findingsFor(CleanTarget target) const {
    std::vector<CleanFinding> result;
    for (const auto& finding : findings) {
        if (finding.target == target) result.push_back(finding);
    }
    return result;
}

std::vector<CleanFinding> CleanScanSnapshot::findingsIn(CleanGroup wanted) const {
    std::vector<CleanFinding> result;
    for (const auto& finding : findings) {
        if (group(finding.target) == wanted) result.push_back(finding);
    }
    return result;
}

std::set<CleanTarget> CleanScanSnapshot::targetsFound() const {
    std::set<CleanTarget> targets;
    for (const auto& finding : findings) targets.insert(finding.target);
    return targets;
}

CleanScanSnapshot CleanScanSnapshot::filtered(const std::function<bool(const CleanFinding&)>& keep) const {
    CleanScanSnapshot result{{}, lockedTargets, incompleteTargets, partialCoverage, startedAt, finishedAt, setAsideBases};
    for (const auto& finding : findings) {
        if (keep(finding)) result.findings.push_back(finding);
    }
    return result;
}

CleanScanSnapshot CleanScanSnapshot::after(const RemovalNotice& notice) const {
    CleanScanSnapshot result = filtered([&](const CleanFinding& finding) { return !notice.took(finding.path); });
    for (auto& finding : result.findings) {
        finding.bytes = std::max<std::int64_t>(0, finding.bytes - notice.bytesBelow(finding.path));
    }
    return result;
}

CleanScanSnapshot CleanScanSnapshot::remeasured(const std::map<std::string, std::int64_t>& bytesNow) const {
    CleanScanSnapshot result = filtered([&](const CleanFinding& finding) {
        const auto now = bytesNow.find(finding.id());
        return now == bytesNow.end() || now->second > 0;
    });
    for (auto& finding : result.findings) {
        if (const auto now = bytesNow.find(finding.id()); now != bytesNow.end()) finding.bytes = now->second;
    }
    return result;
}

}  // namespace vantry
