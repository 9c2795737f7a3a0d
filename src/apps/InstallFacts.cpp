#include "apps/InstallFacts.h"

#include "apps/InstallerNameKey.h"
#include "base/Text.h"
#include "base/TextCase.h"
#include "platform/PathResolution.h"
#include "model/CodePoints.h"
#include "platform/ApplicationLookup.h"


namespace vantry {

std::set<std::string> installedPackageIDs(const PackageRegistry& registry) {
    std::set<std::string> identifiers;
    for (const auto* names : {&registry.debianInstalled, &registry.flatpaks, &registry.snaps}) {
        for (const auto& name : *names) {
            std::string identifier = lowercased(trimmedView(name, " \t"));
            if (!identifier.empty()) identifiers.insert(std::move(identifier));
        }
    }
    return identifiers;
}

std::set<std::string> installedPackageIDs(CommandRunner& runner) {
    return installedPackageIDs(PackageRegistry::read(runner));
}

std::set<std::string> installedNameKeys(const std::vector<std::string>& folders,
                                        const std::optional<std::set<std::string>>& packages, CommandRunner& runner) {
    const std::set<std::string> identifiers = packages ? *packages : installedPackageIDs(runner);
    std::set<std::string> keys;
    for (const auto& folder : folders) {
        for (const auto& name : listFolderNames(folder)) {
            if (name.ends_with(".app")) keys.insert(installerNameKey(name));
        }
    }
    for (const auto& identifier : identifiers) {
        if (identifier.empty()) continue;
        std::string_view last = identifier;
        while (!last.empty() && last.back() == '.') last.remove_suffix(1);
        if (auto dot = last.rfind('.'); dot != std::string_view::npos) last = last.substr(dot + 1);
        if (last.empty()) last = identifier;
        std::string key = installerNameKey(last);
        if (characterCount(key) >= 3) keys.insert(std::move(key));
    }
    std::erase_if(keys, [](const std::string& key) { return characterCount(key) <= 2; });
    return keys;
}

std::optional<bool> isBundleIDInstalled(std::string_view bundleID, const DesktopApplications& applications) {
    if (bundleID.empty() || bundleID.find('.') == std::string_view::npos) return std::nullopt;
    return !applicationsForBundleID(bundleID, applications).empty();
}

}  // namespace vantry
