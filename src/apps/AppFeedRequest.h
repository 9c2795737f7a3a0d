#pragma once

#include "apps/AppcastReader.h"
#include "model/AppUpdate.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// One application bundle as the update check finds it in an application
// folder.
struct InstalledBundle {
    std::string name;  // the file name without ".app"
    std::string path;
    std::string bundleID;      // "" when the Info.plist has none
    std::string shortVersion;  // CFBundleShortVersionString, or ""
    std::string buildVersion;  // CFBundleVersion, or ""
    bool hasAppStoreReceipt = false;
    // The appcast the app names in its Info.plist, when that is an https address.
    std::optional<std::string> appcastFeed;
    // Contents/Resources/app-update.yml, when it is readable UTF-8 text.
    std::optional<std::string> electronConfig;

    friend bool operator==(const InstalledBundle&, const InstalledBundle&) = default;
};

enum class AppFeedKind { electron = 0, appStore = 1, appcast = 2 };

// One question to one feed about one app.
struct AppFeedRequest {
    AppFeedKind kind = AppFeedKind::appcast;
    std::string url;                    // an https address
    std::optional<std::string> accept;  // the "Accept" header, when one is sent
    double timeoutSeconds = 60;
    std::string name;
    std::string path;
    std::string bundleID;
    std::string current;  // the installed version the feed's is compared with; never empty
    bool isGitHub = false;
    // `current` is the app's build version (it names no marketing version),
    // so the feed's build versions are what it is compared with.
    bool comparesBuildVersions = false;

    friend bool operator==(const AppFeedRequest&, const AppFeedRequest&) = default;
};

// The update check of installed applications: which feeds to ask, what
// their answers mean, and the final list.
namespace AppUpdateFeeds {

// The Info.plist key of the appcast, the label and id prefix of its updates.
inline constexpr std::string_view kAppcastFeedKey = "SUFeedURL";
inline constexpr std::string_view kAppcastSource = "Sparkle";
inline constexpr std::string_view kAppcastPrefix = "sparkle:";
inline constexpr std::string_view kAppStoreLookup = "https://itunes.apple.com/lookup";
inline constexpr std::string_view kGitHubAccept = "application/vnd.github+json";

// "/Applications", "/Applications/Utilities" (through the system root) and
// ~/Applications, in this order.
std::vector<std::string> bundleFolders();

// The ".app" entries (one level, by name) of each folder in order; a bundle
// whose Info.plist cannot be read is skipped; the same app in two folders
// gives two entries. Folders that cannot be listed give nothing.
std::vector<InstalledBundle> installedBundles(const std::vector<std::string>& folders);

// Up to three requests per bundle, in bundle order: its Electron feed (when
// it has a marketing version), the App Store lookup (with a receipt, an
// identifier and a marketing version; the identifier and the country
// percent-encoded), its appcast (not for "com.apple." apps; the marketing
// version, else the build version, compared).
std::vector<AppFeedRequest> feedRequests(const std::vector<InstalledBundle>& bundles, std::string_view country);

// The lower-cased region of the user's locale; "us" without one.
std::string countryCode();

// The first result's "version" of an App Store lookup answer.
std::optional<std::string> appStoreVersion(std::string_view body);

// The update one answer tells of: only when the installed version orders
// before the feed's in numeric order (an Electron version loses one leading
// "v"; an empty one tells nothing).
std::optional<AppUpdate> evaluate(const AppFeedRequest& request, std::string_view body, const SystemVersion& system);

// The package-manager updates, then the feed updates; those whose id is
// ignored left out; the ones applied in place first, then by lower-cased
// name, equal ones in their order.
std::vector<AppUpdate> finishedUpdates(std::vector<AppUpdate> packageUpdates, std::vector<AppUpdate> feedUpdates,
                                       const std::set<std::string>& ignored);

}  // namespace AppUpdateFeeds

}  // namespace vantry
