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

LRUCache<std::string, std::optional<std::string>>& applicationURLCache() {
    static auto* cache = new LRUCache<std::string, std::optional<std::string>>(512);
    return *cache;
}

std::optional<std::string> cachedApplicationURL(
    const std::string& bundleID, const std::function<std::optional<std::string>(std::string_view)>& lookup) {
    if (auto cached = applicationURLCache().value(bundleID)) return *cached;
    std::optional<std::string> location = lookup ? lookup(bundleID) : std::nullopt;
    applicationURLCache().insert(std::optional<std::optional<std::string>>(location), bundleID);
    return location;
}

}  // namespace vantry
