#include "clean/CleanlinessFixes.h"
#include "base/CountWording.h"

#include <algorithm>
#include <string>

namespace vantry {

std::vector<CleanlinessFix> topCleanlinessFixes(int forgottenConfigCount, double leftoversGB,
                                                double staleNodeModulesGB, double regenerableGB) {
    constexpr double threshold = 0.1;
    std::vector<CleanlinessFix> fixes;
    if (leftoversGB >= threshold) {
        fixes.push_back({"leftovers", "Reclaim leftovers from removed apps", leftoversGB, StorageCategory::leftovers});
    }
    if (staleNodeModulesGB >= threshold) {
        fixes.push_back({"graveyard", "Clear stale node_modules", staleNodeModulesGB, StorageCategory::nodeModules});
    }
    if (regenerableGB >= threshold) {
        fixes.push_back(
            {"caches", "Free regenerable caches & build artifacts", regenerableGB, StorageCategory::caches});
    }
    if (forgottenConfigCount >= 1 && fixes.size() < 3) {
        fixes.push_back({"dotfiles",
                         formatCountMessage("{count, plural, one {Review # forgotten config file} "
                                            "other {Review # forgotten config files}}",
                                            forgottenConfigCount),
                         0,
                         StorageCategory::dotfiles});
    }
    std::stable_sort(fixes.begin(), fixes.end(), [](const auto& a, const auto& b) { return a.gb > b.gb; });
    return fixes;
}

}  // namespace vantry
