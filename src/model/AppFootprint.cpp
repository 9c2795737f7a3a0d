#include "model/AppFootprint.h"

namespace vantry {

std::vector<std::string> AppFootprint::removablePaths() const {
    std::vector<std::string> result;
    for (const auto& attributed : paths) {
        bool strongEvidence = attributed.evidence == AttributionEvidence::containerMetadata ||
                              attributed.evidence == AttributionEvidence::bundleIDAnchored ||
                              attributed.evidence == AttributionEvidence::appPrivateName;
        if (strongEvidence && !attributed.requiresPrivilege) result.push_back(attributed.path);
    }
    return result;
}

std::int64_t AppFootprint::bytes(bool includePrivileged) const {
    std::int64_t total = 0;
    for (const auto& attributed : paths) {
        if (includePrivileged || !attributed.requiresPrivilege) total += attributed.sizeBytes;
    }
    return total;
}

}  // namespace vantry
