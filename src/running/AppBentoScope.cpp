#include "running/AppBentoScope.h"

namespace vantry {

std::string title(AppBentoScope scope) {
    switch (scope) {
        case AppBentoScope::everything: return "Everything";
        case AppBentoScope::withoutYou: return "Running without you";
        case AppBentoScope::paused: return "Paused";
    }
    return "Everything";
}

std::vector<AppTile> applyScope(AppBentoScope scope, const std::vector<AppTile>& tiles) {
    std::vector<AppTile> kept;
    for (const auto& tile : tiles) {
        const bool keeps = scope == AppBentoScope::everything ||
                           (scope == AppBentoScope::withoutYou && tile.isRunningWithoutYou()) ||
                           (scope == AppBentoScope::paused && tile.isPaused());
        if (keeps) kept.push_back(tile);
    }
    return kept;
}

}  // namespace vantry
