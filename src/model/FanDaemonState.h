#pragma once

#include "base/RawEnum.h"

namespace vantry {

// Where the helper daemon's registration stands.
enum class FanDaemonState {
    unavailable,       // the helper cannot be used
    notRegistered,
    requiresApproval,  // registered, waiting for the user's approval
    enabled,           // registered and approved
};

template <>
struct RawNames<FanDaemonState> {
    static constexpr std::array names{"unavailable", "notRegistered", "requiresApproval", "enabled"};
};

}  // namespace vantry
