#pragma once

#include "base/RawEnum.h"

#include <set>
#include <string>

namespace vantry {

// Parts of the app that stay hidden until switched on from outside the app
// ("Feature.<raw value>" in the app's own defaults domain).
enum class FeatureFlag { aiTab, network, developer, unsourcedWidgets };

template <>
struct RawNames<FeatureFlag> {
    static constexpr std::array names{"aiTab", "network", "developer", "unsourcedWidgets"};
};

std::string featureFlagKey(FeatureFlag flag);

// The flags that read true, from the app's own domain even under a test run.
std::set<FeatureFlag> enabledFeatureFlags();

}  // namespace vantry
