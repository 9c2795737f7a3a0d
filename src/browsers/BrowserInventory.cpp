#include "browsers/BrowserInventory.h"

namespace vantry {

std::string_view rawValue(BrowserEngine engine) {
    switch (engine) {
        case BrowserEngine::chromium: return "chromium";
        case BrowserEngine::gecko: return "gecko";
        case BrowserEngine::webkit: return "webkit";
    }
    return "chromium";
}

std::optional<BrowserEngine> browserEngine(std::string_view raw) {
    for (BrowserEngine engine : {BrowserEngine::chromium, BrowserEngine::gecko, BrowserEngine::webkit}) {
        if (rawValue(engine) == raw) return engine;
    }
    return std::nullopt;
}

std::string_view rawValue(ExtensionInstallSource source) {
    switch (source) {
        case ExtensionInstallSource::store: return "store";
        case ExtensionInstallSource::sideloaded: return "sideloaded";
        case ExtensionInstallSource::policy: return "policy";
        case ExtensionInstallSource::bundledDefault: return "bundledDefault";
        case ExtensionInstallSource::unknown: return "unknown";
    }
    return "unknown";
}

std::optional<ExtensionInstallSource> extensionInstallSource(std::string_view raw) {
    for (ExtensionInstallSource source :
         {ExtensionInstallSource::store, ExtensionInstallSource::sideloaded, ExtensionInstallSource::policy,
          ExtensionInstallSource::bundledDefault, ExtensionInstallSource::unknown}) {
        if (rawValue(source) == raw) return source;
    }
    return std::nullopt;
}

std::string InstalledExtension::id() const { return browserID + "/" + profileName + "/" + extensionID; }

const BrowserInventory& BrowserInventory::refused() {
    static const BrowserInventory inventory{{}, {}, true};
    return inventory;
}

std::int64_t extensionTotal(const std::vector<DetectedBrowser>& browsers) {
    std::int64_t total = 0;
    for (const auto& browser : browsers) total += static_cast<std::int64_t>(browser.extensions.size());
    return total;
}

}  // namespace vantry
