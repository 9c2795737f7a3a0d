#include "model/FootprintIdentityCache.h"

namespace vantry {

LRUCache<std::string, FootprintIdentity>& footprintIdentityCache() {
    static LRUCache<std::string, FootprintIdentity> cache(512);
    return cache;
}

}  // namespace vantry
