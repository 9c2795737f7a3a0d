#include "apps/AppSizes.h"

#include "apps/AppDeveloperName.h"
#include "apps/MeasurePathSizes.h"
#include "apps/OwnerRemoval.h"
#include "apps/PackageManagerUpdates.h"
#include "apps/PackageStateMemo.h"
#include "platform/PropertyList.h"

#include <mutex>
#include <set>

namespace vantry::AppsScanner {

namespace {

std::int64_t sizeOf(const std::map<std::string, std::int64_t>& sizes, const std::string& path) {
    auto found = sizes.find(path);
    return found == sizes.end() ? 0 : found->second;
}

// What an app's own size is measured on; nothing when its package states it.
std::optional<std::string> measuredPath(const InstalledApp& app) {
    if (app.owner == AppOwner::dpkg) return std::nullopt;
    return app.contentPath.value_or(app.bundlePath);
}

}  // namespace

std::vector<InstalledApp> fillAppSizes(std::vector<InstalledApp> apps, const RemovalSize& removalSize) {
    if (apps.empty()) return apps;
    std::vector<std::string> paths;
    for (const auto& app : apps) {
        if (auto path = measuredPath(app)) paths.push_back(*path);
    }
    // What removing an app frees is counted as du counts the apps in their
    // order: an object several apps share by hard links (flatpak keeps one
    // copy of a file its deploys have alike) once, at the first of them.
    const auto sizes = measurePathSizesOnce(paths);
    // Entries that share what is measured (one flatpak's several apps) count it once.
    std::set<std::string> counted;
    for (auto& app : apps) {
        if (auto path = measuredPath(app)) {
            app.appBytes = counted.insert(*path).second ? sizeOf(sizes, *path) : 0;
        } else if (app.owner == AppOwner::dpkg && !app.sizeCountedWith && removalSize) {
            if (auto freed = removalSize(app)) app.appBytes = *freed;
        }
    }
    return apps;
}

RemovalSize packageRemovalSize(std::shared_ptr<CommandRunner> runner) {
    // The tools are looked for once, the first time a packaged app is sized.
    auto tools = std::make_shared<std::optional<OwnerRemoval::Tools>>();
    auto mutex = std::make_shared<std::mutex>();
    return [runner, tools, mutex](const InstalledApp& app) -> std::optional<std::int64_t> {
        if (!AppUpdateFeeds::isDebianPackageName(app.package.value_or(""))) return std::nullopt;
        {
            std::lock_guard lock(*mutex);
            if (!*tools) *tools = OwnerRemoval::Tools::locate(*runner);
        }
        const auto memo = PackageStateMemo::removals();
        const DebianRemovalPlanning::Ask ask = [runner, memo](const std::string& program,
                                                              const std::vector<std::string>& arguments, double seconds) {
            return memo->run(*runner, program, arguments, seconds);
        };
        const auto plan = OwnerRemoval::debianRemovalPlan(*runner, **tools, app.package.value_or(""), app.name,
                                                          app.executablePath, ask);
        if (!plan || plan->refused() || plan->packages.empty()) return std::nullopt;
        const auto freed = DebianRemovalPlanning::removalFreedBytes(ask, (*tools)->planning(), plan->packages,
                                                                    OwnerRemoval::planStep(app.name, (*tools)->planSeconds));
        if (!freed) return std::nullopt;
        return *freed;
    };
}

std::vector<InstalledApp> fillAssociatedSizes(std::vector<InstalledApp> apps) {
    std::vector<std::string> paths;
    for (const auto& app : apps) paths.insert(paths.end(), app.assocPaths.begin(), app.assocPaths.end());
    if (paths.empty()) return apps;
    const auto sizes = measurePathSizes(paths);
    for (auto& app : apps) {
        std::int64_t total = 0;
        for (const auto& path : app.assocPaths) total += sizeOf(sizes, path);
        app.assocBytes = total;
    }
    return apps;
}

std::map<std::string, std::string> developersByPath(
    const std::vector<InstalledApp>& apps,
    const std::function<std::optional<SignerIdentity>(const std::string&)>& signer) {
    std::map<std::string, std::string> developers;
    for (const auto& app : apps) {
        if (app.owner != AppOwner::none && !app.developer.empty()) {
            developers[app.bundlePath] = app.developer;
            continue;
        }
        std::optional<std::string> copyright;
        if (auto info = readPropertyListFile(app.bundlePath + "/Contents/Info.plist")) {
            if (const auto* notice = info->find("NSHumanReadableCopyright"); notice && notice->isString()) {
                copyright = *notice->asString();
            }
        }
        std::optional<std::string> publisher;
        if (auto identity = signer(app.bundlePath)) publisher = identity->publisher;
        std::string name = appDeveloperName(publisher, copyright, app.bundleId);
        if (!name.empty()) developers[app.bundlePath] = std::move(name);
    }
    return developers;
}

std::map<std::string, std::string> developersByPath(const std::vector<InstalledApp>& apps) {
    return developersByPath(apps, [](const std::string& path) { return cachedSignerIdentity(path); });
}

}  // namespace vantry::AppsScanner
