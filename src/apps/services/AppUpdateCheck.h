#pragma once

#include "apps/AppFeedRequest.h"
#include "apps/PackageManagerUpdates.h"
#include "model/AppUpdate.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry::AppUpdateFeeds {

// Fetches one request: the body, or nothing.
using FeedFetch = std::function<QCoro::Task<std::optional<std::string>>(const AppFeedRequest&)>;

// What one check reads. The apps service passes the machine's; tests their own.
struct CheckSources {
    std::function<PackageManagerScan()> packageManagers;
    // One flatpak installation's updates read again after it changed, never
    // fetched (followedFlatpakUpdates); none: the installations are not followed.
    std::function<std::optional<std::vector<AppUpdate>>(bool user, const std::vector<AppUpdate>& listed)>
        flatpakInstallation;
    // What applies a Debian app's update (its package's); none offers none.
    std::function<std::optional<LinuxUpdaters>()> debianTools;
    std::function<std::vector<InstalledBundle>()> bundles;
    FeedFetch fetch;
    int width = 8;
    std::function<std::string()> country = &countryCode;
    std::function<SystemVersion()> systemVersion;
};

// Fetches every request and evaluates each body, at most `width` (at least
// 1) fetches in flight, the next request started, in list order, as soon as
// one finishes; the updates in the order their answers came. Main thread.
QCoro::Task<std::vector<AppUpdate>> fetchAll(std::vector<AppFeedRequest> requests, FeedFetch fetch, int width,
                                             SystemVersion system);

// One check: the package managers and then the folder scan as one utility
// job of the background lane; the feed requests; the fetches; the finished
// list without the ignored ids. Every failure only leaves candidates out.
QCoro::Task<std::vector<AppUpdate>> check(std::set<std::string> ignored, CheckSources sources);

}  // namespace vantry::AppUpdateFeeds
