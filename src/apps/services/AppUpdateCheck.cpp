/*
 * Gathers what one update check can find. The package managers and the installed bundles are read
 * in one background job, the bundles become feed requests, and a few coroutines on the main thread
 * work through those requests from one shared Window. Each body is evaluated off the main thread,
 * and the feed results then join the package managers' in one finished list.
 */
#include "apps/services/AppUpdateCheck.h"

#include "base/services/BackgroundLane.h"
#include "platform/OperatingSystemVersion.h"

#include <algorithm>
#include <memory>

namespace vantry::AppUpdateFeeds {

namespace {

// What the workers of one fetch window share; they all run on the main
// thread, so nothing needs a lock.
struct Window {
    std::vector<AppFeedRequest> requests;
    FeedFetch fetch;
    SystemVersion system{};
    std::size_t next = 0;
    std::vector<AppUpdate> found;
};

// Takes the next request until none is left.
QCoro::Task<> worker(std::shared_ptr<Window> window) {
    while (window->next < window->requests.size()) {
        // The index moves on before the first suspension, so no two workers take the same request.
        // The reference stays good across the awaits because the list is not changed once the
        // workers run.
        const AppFeedRequest& request = window->requests[window->next++];
        auto pending = window->fetch(request);
        std::optional<std::string> body = co_await pending;
        if (!body) continue;
        auto evaluated = runOffMain(QualityOfService::defaultClass,
                                    [request, body = std::move(*body), system = window->system] {
                                        return evaluate(request, body, system);
                                    });
        std::optional<AppUpdate> update = co_await evaluated;
        if (update) window->found.push_back(std::move(*update));
    }
}

}  // namespace

QCoro::Task<std::vector<AppUpdate>> fetchAll(std::vector<AppFeedRequest> requests, FeedFetch fetch, int width,
                                             SystemVersion system) {
    if (requests.empty() || !fetch) co_return std::vector<AppUpdate>{};
    // A width of 0 or less counts as 1, and 3 requests with a width of 8 start only 3 workers.
    const std::size_t lanes = std::min(requests.size(), static_cast<std::size_t>(std::max(width, 1)));
    auto window = std::make_shared<Window>();
    window->requests = std::move(requests);
    window->fetch = std::move(fetch);
    window->system = system;
    std::vector<QCoro::Task<>> workers;
    workers.reserve(lanes);
    for (std::size_t lane = 0; lane < lanes; ++lane) workers.push_back(worker(window));
    // A QCoro task runs as soon as it is created, so the workers are already under way together
    // and this loop only waits until the last has ended.
    for (auto& running : workers) co_await running;
    co_return std::move(window->found);
}

QCoro::Task<std::vector<AppUpdate>> check(std::set<std::string> ignored, CheckSources sources) {
    auto scans = runOffMain(QualityOfService::utility, [packageManagers = sources.packageManagers,
                                                        bundles = sources.bundles] {
        PackageManagerScan scan = packageManagers ? packageManagers() : PackageManagerScan{};
        std::vector<InstalledBundle> found = bundles ? bundles() : std::vector<InstalledBundle>{};
        return std::pair{std::move(scan), std::move(found)};
    });
    auto [scan, bundles] = co_await scans;
    const std::string country = sources.country ? sources.country() : std::string("us");
    auto requests = feedRequests(bundles, country);
    const SystemVersion system = sources.systemVersion ? sources.systemVersion() : operatingSystemVersion();
    // Without any bundle to ask for, this answers with an empty list at once and the package
    // managers' updates still go through.
    auto fetched = fetchAll(std::move(requests), sources.fetch, sources.width, system);
    std::vector<AppUpdate> feedUpdates = co_await fetched;
    co_return finishedUpdates(std::move(scan.updates), std::move(feedUpdates), ignored);
}

}  // namespace vantry::AppUpdateFeeds
