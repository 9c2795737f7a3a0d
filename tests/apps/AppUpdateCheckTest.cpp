#include "apps/services/AppUpdateCheck.h"
#include "support/TestEnvironment.h"

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vantry {
namespace appUpdateCheckTest {
namespace {

using namespace AppUpdateFeeds;
using ::testing::ElementsAre;

AppFeedRequest electron(int index) {
    AppFeedRequest request;
    request.kind = AppFeedKind::electron;
    request.url = "https://u.example.com/" + std::to_string(index);
    request.name = "App" + std::to_string(index);
    request.path = "/Applications/App" + std::to_string(index) + ".app";
    request.current = "1.0";
    return request;
}

// Answers after a delay of its own per request, counting what is in flight.
struct SlowFeeds {
    int inFlight = 0;
    int most = 0;
    std::vector<std::string> started;

    FeedFetch fetcher(std::function<int(const AppFeedRequest&)> delayMs,
                      std::function<std::optional<std::string>(const AppFeedRequest&)> body) {
        return [this, delayMs, body](const AppFeedRequest& request) -> QCoro::Task<std::optional<std::string>> {
            started.push_back(request.url);
            most = std::max(most, ++inFlight);
            auto waiting = QCoro::sleepFor(std::chrono::milliseconds(delayMs(request)));
            co_await waiting;
            --inFlight;
            co_return body(request);
        };
    }
};

TEST(FetchAllTest, AtMostTheWidthInFlightAndResultsInCompletionOrder) {
    test::ensureApp();
    std::vector<AppFeedRequest> requests;
    for (int index = 0; index < 20; ++index) requests.push_back(electron(index));
    SlowFeeds feeds;
    // Later requests answer sooner; odd ones have nothing newer.
    auto fetch = feeds.fetcher([](const AppFeedRequest& r) { return 5 + 10 * (20 - std::stoi(r.url.substr(22))); },
                               [](const AppFeedRequest& r) -> std::optional<std::string> {
                                   const int index = std::stoi(r.url.substr(22));
                                   if (index == 4) return std::nullopt;  // the transfer failed
                                   return index % 2 ? "version: 1.0\n" : "version: 2.0\n";
                               });
    auto updates = QCoro::waitFor(fetchAll(requests, fetch, 8, {14, 0, 0}));
    EXPECT_EQ(feeds.most, 8);
    ASSERT_EQ(feeds.started.size(), 20u);
    for (int index = 0; index < 20; ++index) EXPECT_EQ(feeds.started[index], requests[index].url);  // list order
    std::vector<std::string> names;
    for (const auto& update : updates) names.push_back(update.name);
    EXPECT_EQ(names.size(), 9u);  // the even ones but App4
    EXPECT_EQ(names.front(), "App6");  // App6 of the first eight answers first
}

TEST(FetchAllTest, WidthIsAtLeastOneAndNothingToFetchIsNothing) {
    test::ensureApp();
    SlowFeeds feeds;
    auto fetch = feeds.fetcher([](const AppFeedRequest&) { return 1; },
                               [](const AppFeedRequest&) { return std::optional<std::string>("version: 3\n"); });
    auto updates = QCoro::waitFor(fetchAll({electron(1), electron(2), electron(3)}, fetch, 0, {}));
    EXPECT_EQ(feeds.most, 1);
    EXPECT_EQ(updates.size(), 3u);
    EXPECT_TRUE(QCoro::waitFor(fetchAll({}, fetch, 8, {})).empty());
}

// Version 1.0 of an app that names an appcast.
InstalledBundle castingApp(const std::string& name, std::string bundleID, std::string feed) {
    InstalledBundle app;
    app.name = name;
    app.path = "/Applications/" + name + ".app";
    app.bundleID = std::move(bundleID);
    app.shortVersion = "1.0";
    app.appcastFeed = std::move(feed);
    return app;
}

TEST(UpdateCheckTest, ThePackageManagersFirstThenTheFeedsAndTheListIsFinished) {
    test::ensureApp();
    InstalledBundle store = castingApp("Notes Plus", "com.example.notes", "https://example.com/notes.xml");
    store.hasAppStoreReceipt = true;

    std::vector<std::string> asked;
    CheckSources sources;
    sources.packageManagers = [] {
        PackageManagerScan scan;
        AppUpdate cask;
        cask.id = "cask:zed";
        cask.name = "zed";
        cask.inPlace = true;
        scan.updates = {cask};
        return scan;
    };
    sources.bundles = [&] { return std::vector<InstalledBundle>{store}; };
    sources.country = [] { return std::string("ch"); };
    sources.systemVersion = [] { return SystemVersion{14, 0, 0}; };
    sources.fetch = [&](const AppFeedRequest& request) -> QCoro::Task<std::optional<std::string>> {
        asked.push_back(request.url);
        if (request.kind == AppFeedKind::appStore) co_return std::string(R"({"results":[{"version":"1.1"}]})");
        co_return std::string(
            "<rss><channel><item><sparkle:shortVersionString>1.2</sparkle:shortVersionString>"
            "<sparkle:minimumSystemVersion>13.0</sparkle:minimumSystemVersion></item></channel></rss>");
    };
    auto updates = QCoro::waitFor(check({"sparkle:/Applications/Notes Plus.app"}, sources));
    std::vector<std::string> ids;
    for (const auto& update : updates) ids.push_back(update.id);
    EXPECT_THAT(asked, ElementsAre("https://itunes.apple.com/lookup?bundleId=com.example.notes&country=ch",
                                   "https://example.com/notes.xml"));
    EXPECT_THAT(ids, ElementsAre("cask:zed", "appstore:com.example.notes"));
}

TEST(UpdateCheckTest, OnThisSystemAFeedItemThatNeedsMacOSIsNotOffered) {
    test::ensureApp();
    const InstalledBundle app = castingApp("Cast", "com.example.cast", "https://example.com/cast.xml");
    CheckSources sources;
    sources.bundles = [&] { return std::vector<InstalledBundle>{app}; };
    sources.fetch = [](const AppFeedRequest&) -> QCoro::Task<std::optional<std::string>> {
        co_return std::string(
            "<rss><channel><item><sparkle:shortVersionString>2.0</sparkle:shortVersionString>"
            "<sparkle:minimumSystemVersion>10.13</sparkle:minimumSystemVersion></item>"
            "<item><sparkle:shortVersionString>1.5</sparkle:shortVersionString></item></channel></rss>");
    };
    auto updates = QCoro::waitFor(check({}, sources));  // the running system's version: (0, 0, 0) here
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].latest, "1.5");
}

}  // namespace
}  // namespace appUpdateCheckTest
}  // namespace vantry
