#include "ui/services/IconCaches.h"

namespace vantry {

LRUCache<std::string, QIcon>& sharedIconCache() {
    static auto* cache = new LRUCache<std::string, QIcon>(256);  // outlives the icons' users at exit
    return *cache;
}

LRUCache<std::string, QIcon>& rememberedIconImageCache() {
    static auto* cache = new LRUCache<std::string, QIcon>(400);
    return *cache;
}

LRUCache<std::string, QByteArray>& rememberedIconDataCache() {
    static auto* cache = new LRUCache<std::string, QByteArray>(400);
    return *cache;
}

}  // namespace vantry
