#pragma once

#include "apps/services/AppsServiceParts.h"

#include <QCoro/QCoroTask>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vantry {

// What goes through the privileged helper in a removal: the paths it alone
// may remove, screened first and reported path by path, and the one retry
// of a bundle the ordinary way could not move.
class PrivilegedRemovals {
public:
    explicit PrivilegedRemovals(AppsServiceParts& parts);

    QCoro::Task<PrivilegedRemovalReport> removePaths(std::vector<std::string> paths, PrivilegedRemoval::Target target,
                                                     bool permanent, std::map<std::string, std::int64_t> sizes);
    // The footprints' sizes of the paths.
    std::map<std::string, std::int64_t> footprintSizes(const std::vector<std::string>& paths) const;
    QCoro::Task<AppDisposalOutcome> retryBlockedBundle(AppDisposalOutcome first, InstalledApp app, bool permanent);

private:
    AppsServiceParts& parts_;
};

}  // namespace vantry
