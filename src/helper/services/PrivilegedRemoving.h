#pragma once

#include "privileged/PrivilegedRemoval.h"
#include "privileged/PrivilegedRemovalResult.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The removal entry the clean and disk services hold: removes the paths
// through the helper, permanently; nothing when the helper was not asked or
// did not answer.
class PrivilegedRemoving {
public:
    virtual ~PrivilegedRemoving() = default;
    virtual QCoro::Task<std::optional<std::vector<PrivilegedRemovalResult>>> removeViaHelper(
        std::vector<std::string> paths, PrivilegedRemoval::Target target) = 0;
};

}  // namespace vantry
