#include "model/FeatureFlag.h"

#include "platform/PreferenceDomain.h"

namespace vantry {

std::string featureFlagKey(FeatureFlag flag) { return "Feature." + std::string(rawValue(flag)); }

std::set<FeatureFlag> enabledFeatureFlags() {
    auto standard = PreferenceDomain::standard();
    std::set<FeatureFlag> enabled;
    for (FeatureFlag flag : allCases<FeatureFlag>()) {
        auto value = standard->object(featureFlagKey(flag));
        if (value && value->boolReading().value_or(false)) enabled.insert(flag);
    }
    return enabled;
}

}  // namespace vantry
