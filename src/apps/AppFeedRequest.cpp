#include "apps/AppFeedRequest.h"

#include "apps/ElectronFeed.h"
#include "apps/FeedAddress.h"
#include "apps/NumericOrder.h"
#include "base/TextCase.h"
#include "platform/PathResolution.h"
#include "model/CodePoints.h"
#include "platform/AtomicFile.h"
#include "platform/PropertyList.h"
#include "platform/SystemRoot.h"

#include <nlohmann/json.hpp>
#include <unicode/locid.h>

#include <sys/stat.h>

#include <algorithm>

namespace vantry::AppUpdateFeeds {

namespace {

constexpr std::string_view kBundleSuffix = ".app";

std::string stringValue(const PropertyValue& info, std::string_view key) {
    const auto* value = info.find(key);
    return value && value->isString() ? *value->asString() : std::string();
}

bool isFile(const std::string& path) {
    struct stat facts {};
    return ::stat(path.c_str(), &facts) == 0 && !S_ISDIR(facts.st_mode);
}

}  // namespace

std::vector<std::string> bundleFolders() {
    return {SystemRoot::resolve("/Applications"), SystemRoot::resolve("/Applications/Utilities"),
            homeFolder() + "/Applications"};
}

std::vector<InstalledBundle> installedBundles(const std::vector<std::string>& folders) {
    std::vector<InstalledBundle> bundles;
    for (const auto& folder : folders) {
        auto names = listFolderNames(folder);
        std::sort(names.begin(), names.end());
        for (const auto& name : names) {
            if (name.size() <= kBundleSuffix.size() || !name.ends_with(kBundleSuffix)) continue;
            const std::string path = folder + "/" + name;
            auto info = readPropertyListFile(path + "/Contents/Info.plist");
            if (!info || !info->isDictionary()) continue;
            InstalledBundle bundle;
            bundle.name = name.substr(0, name.size() - kBundleSuffix.size());
            bundle.path = path;
            bundle.bundleID = stringValue(*info, "CFBundleIdentifier");
            bundle.shortVersion = stringValue(*info, "CFBundleShortVersionString");
            bundle.buildVersion = stringValue(*info, "CFBundleVersion");
            bundle.hasAppStoreReceipt = isFile(path + "/Contents/_MASReceipt/receipt");
            bundle.appcastFeed = FeedAddress::https(stringValue(*info, kAppcastFeedKey));
            if (auto config = readWholeFile(path + "/Contents/Resources/app-update.yml");
                config && isWellFormedUtf8(*config)) {
                bundle.electronConfig = std::move(*config);
            }
            bundles.push_back(std::move(bundle));
        }
    }
    return bundles;
}

std::vector<AppFeedRequest> feedRequests(const std::vector<InstalledBundle>& bundles, std::string_view country) {
    std::vector<AppFeedRequest> requests;
    for (const auto& bundle : bundles) {
        AppFeedRequest base;
        base.name = bundle.name;
        base.path = bundle.path;
        base.bundleID = bundle.bundleID;

        if (bundle.electronConfig && !bundle.shortVersion.empty()) {
            if (auto feed = ElectronFeed::from(*bundle.electronConfig)) {
                AppFeedRequest request = base;
                request.kind = AppFeedKind::electron;
                request.url = feed->url;
                request.accept = std::string(kGitHubAccept);
                request.current = bundle.shortVersion;
                request.isGitHub = feed->isGitHub;
                requests.push_back(std::move(request));
            }
        }
        if (bundle.hasAppStoreReceipt && !bundle.bundleID.empty() && !bundle.shortVersion.empty()) {
            auto address = FeedAddress::https(std::string(kAppStoreLookup) + "?bundleId=" +
                                              FeedAddress::percentEncoded(bundle.bundleID) +
                                              "&country=" + FeedAddress::percentEncoded(country));
            if (address) {
                AppFeedRequest request = base;
                request.kind = AppFeedKind::appStore;
                request.url = std::move(*address);
                request.current = bundle.shortVersion;
                requests.push_back(std::move(request));
            }
        }
        if (bundle.appcastFeed && !bundle.bundleID.starts_with("com.apple.")) {
            const bool byBuild = bundle.shortVersion.empty();
            const std::string& current = byBuild ? bundle.buildVersion : bundle.shortVersion;
            if (!current.empty()) {
                AppFeedRequest request = base;
                request.kind = AppFeedKind::appcast;
                request.url = *bundle.appcastFeed;
                request.current = current;
                request.comparesBuildVersions = byBuild;
                requests.push_back(std::move(request));
            }
        }
    }
    return requests;
}

std::string countryCode() {
    std::string region = lowercased(icu::Locale::getDefault().getCountry());
    return region.empty() ? "us" : region;
}

std::optional<std::string> appStoreVersion(std::string_view body) {
    auto answer = nlohmann::json::parse(body, nullptr, false);
    if (!answer.is_object()) return std::nullopt;
    auto results = answer.find("results");
    if (results == answer.end() || !results->is_array() || results->empty()) return std::nullopt;
    if (!std::all_of(results->begin(), results->end(), [](const auto& result) { return result.is_object(); })) {
        return std::nullopt;
    }
    auto version = results->front().find("version");
    if (version == results->front().end() || !version->is_string()) return std::nullopt;
    return version->template get<std::string>();
}

std::optional<AppUpdate> evaluate(const AppFeedRequest& request, std::string_view body, const SystemVersion& system) {
    std::optional<std::string> latest;
    AppUpdate update;
    switch (request.kind) {
        case AppFeedKind::electron:
            latest = ElectronFeed::latestVersion(body, request.isGitHub);
            if (latest && latest->starts_with('v')) latest->erase(0, 1);
            if (latest && latest->empty()) latest.reset();
            update.id = "electron:" + request.path;
            update.source = "Electron";
            update.openPath = request.path;
            break;
        case AppFeedKind::appStore:
            latest = appStoreVersion(body);
            update.id = "appstore:" + request.bundleID;
            update.source = "App Store";
            update.openPath = "macappstore://showUpdatesPage";
            break;
        case AppFeedKind::appcast:
            latest = AppcastReader::latestVersion(body, system,
                                                  request.comparesBuildVersions ? AppcastVersionKind::buildVersion
                                                                                : AppcastVersionKind::shortVersion);
            update.id = std::string(kAppcastPrefix) + request.path;
            update.source = std::string(kAppcastSource);
            update.openPath = request.path;
            break;
    }
    if (!latest || !ordersBefore(request.current, *latest)) return std::nullopt;
    update.name = request.name;
    update.current = request.current;
    update.latest = std::move(*latest);
    update.inPlace = false;
    return update;
}

std::vector<AppUpdate> finishedUpdates(std::vector<AppUpdate> packageUpdates, std::vector<AppUpdate> feedUpdates,
                                       const std::set<std::string>& ignored) {
    std::vector<AppUpdate> all = std::move(packageUpdates);
    all.insert(all.end(), std::make_move_iterator(feedUpdates.begin()), std::make_move_iterator(feedUpdates.end()));
    std::erase_if(all, [&](const AppUpdate& update) { return ignored.contains(update.id); });
    std::vector<std::pair<std::string, AppUpdate>> keyed;
    keyed.reserve(all.size());
    for (auto& update : all) keyed.emplace_back(lowercased(update.name), std::move(update));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.second.inPlace != b.second.inPlace) return a.second.inPlace;
        return a.first < b.first;
    });
    std::vector<AppUpdate> sorted;
    sorted.reserve(keyed.size());
    for (auto& [key, update] : keyed) sorted.push_back(std::move(update));
    return sorted;
}

}  // namespace vantry::AppUpdateFeeds
