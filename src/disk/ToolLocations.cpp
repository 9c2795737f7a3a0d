#include "disk/ToolLocations.h"

namespace vantry {

std::string ToolLocations::path(std::string_view name) {
    {
        std::lock_guard lock(mutex_);
        if (auto found = known_.find(name); found != known_.end()) return found->second;
    }
    // Asked outside the lock: two first questions may both ask; both get one answer.
    std::string answer = locate_ ? locate_(name) : std::string();
    std::lock_guard lock(mutex_);
    return known_.try_emplace(std::string(name), std::move(answer)).first->second;
}

}  // namespace vantry
