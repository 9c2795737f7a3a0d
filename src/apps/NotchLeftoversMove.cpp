#include "apps/NotchLeftoversMove.h"

namespace vantry {

std::int64_t NotchLeftoversCommit::fileCount() const {
    std::int64_t count = 0;
    for (const auto& [id, list] : paths) count += static_cast<std::int64_t>(list.size());
    return count;
}

}  // namespace vantry
