#include "apps/UpdateEntries.h"

#include "apps/AppBrowse.h"
#include "apps/DebianPackageState.h"
#include "base/CountWording.h"
#include "base/LocalizedNameOrder.h"
#include "base/Text.h"
#include "base/TextCase.h"
#include "platform/ToolEnding.h"
#include "ui/ValueFormatting.h"

#include <algorithm>
#include <set>

namespace vantry {

namespace {

bool nameMatches(const std::string& name, const std::string& needle) {
    return needle.empty() || lowercased(name).find(needle) != std::string::npos;
}

bool keysOverlap(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    return a.find(b) != std::string::npos || b.find(a) != std::string::npos;
}

}  // namespace

std::string appNameKey(std::string_view name) {
    std::string key;
    for (const std::string& word : splitIntoWords(lowercased(name))) key += word;
    return key;
}

std::string packagesUnreadNote(const Outcome& unread) {
    std::string note = readingSentence(unread);
    std::string reason = aptReason(unread.detail).value_or("");
    if (reason.empty()) reason = lastToolLine(ShellResult{"", unread.detail, 1});
    if (!reason.empty()) note += " apt said: \u201C" + reason + "\u201D";
    return note;
}

std::string unfetchedSourcesNote(const std::vector<std::string>& sources) {
    if (sources.empty()) return {};
    std::string names;
    for (std::size_t index = 0; index < sources.size(); ++index) {
        if (index > 0) names += index + 1 == sources.size() ? " and " : ", ";
        names += sources[index];
    }
    return formatCountMessage("{count, plural, one {apt has no package list for } other {apt has no package lists for }}",
                              static_cast<std::int64_t>(sources.size())) +
           names +
           ", so what it offers is not known here and none of this computer's packages is known to be up to date. "
           "Fetching the lists again (sudo apt-get update) brings them.";
}

std::string systemUpdatesNote(const std::optional<std::string>& updater) {
    if (!updater) return "No updater is installed on this computer to install these.";
    return *updater + " installs these, and asks for an administrator's password to do it.";
}

std::vector<UpdateSection> updateSections(const std::vector<AppUpdate>& updates,
                                          const std::vector<InstalledApp>& installed, std::string_view query,
                                          const WaitingUpdates& waiting, const std::optional<std::string>& updater) {
    const std::string needle = searchNeedle(query);
    UpdateSection inPlace{"inplace", "Update in place", std::nullopt, {}};
    UpdateSection openers{"openers", "Open the app's own updater", std::nullopt, {}};
    std::vector<std::string> updateKeys;
    std::set<std::string> packagesOfApps;
    // A package's name is an update's name too: its app is never up to date.
    for (const PendingUpdate& package : waiting.packages) updateKeys.push_back(appNameKey(package.name));
    for (const AppUpdate& update : updates) {
        updateKeys.push_back(appNameKey(update.name));
        if (std::string package = WaitingUpdates::packageOf(update); !package.empty())
            packagesOfApps.insert("apt:" + std::move(package));
        if (!nameMatches(update.name, needle)) continue;
        UpdateEntry entry{update.id, update.name, update, std::nullopt, std::nullopt};
        auto same = std::ranges::find_if(installed, [&](const InstalledApp& app) { return app.name == update.name; });
        if (same != installed.end()) entry.app = *same;
        (update.inPlace ? inPlace : openers).entries.push_back(std::move(entry));
    }
    UpdateSection packages{"system", "", systemUpdatesNote(updater), {}};
    std::int64_t packageBytes = 0;
    // An installed Debian app whose package waits is that package's item,
    // whether or not its update can be applied from here.
    auto appOfPackage = [&](const PendingUpdate& package) -> std::optional<InstalledApp> {
        constexpr std::string_view kApt = "apt:";
        if (!package.identifier.starts_with(kApt)) return std::nullopt;
        const std::string_view name = std::string_view(package.identifier).substr(kApt.size());
        for (const InstalledApp& app : installed) {
            if (app.owner != AppOwner::dpkg || !app.package) continue;
            if (std::string_view(*app.package).substr(0, app.package->find(':')) == name) return app;
        }
        return std::nullopt;
    };
    std::set<std::string> appsOfPackages;
    for (const PendingUpdate& package : waiting.packages) {
        if (packagesOfApps.contains(package.identifier)) continue;
        auto app = appOfPackage(package);
        if (app) appsOfPackages.insert(app->id);
        if (!nameMatches(package.name, needle) && !(app && nameMatches(app->name, needle))) continue;
        if (package.sizeBytes && *package.sizeBytes > 0) packageBytes += *package.sizeBytes;
        packages.entries.push_back({package.identifier, app ? app->name : package.name, std::nullopt, app, package});
    }
    packages.title = "System packages \u00B7 " + std::to_string(packages.entries.size());
    if (packageBytes > 0) packages.title += " \u00B7 " + formatByteCount(packageBytes);
    if (waiting.packagesUnread) {
        packages.title = "System packages";
        packages.subtitle = packagesUnreadNote(*waiting.packagesUnread);
    } else if (!waiting.unfetchedSources.empty()) {
        packages.subtitle = unfetchedSourcesNote(waiting.unfetchedSources) + " " + *packages.subtitle;
    }
    UpdateSection firmware{"firmware", "", systemUpdatesNote(updater), {}};
    for (const PendingUpdate& upgrade : waiting.firmware) {
        if (nameMatches(upgrade.name, needle))
            firmware.entries.push_back({upgrade.identifier, upgrade.name, std::nullopt, std::nullopt, upgrade});
    }
    firmware.title = "Firmware \u00B7 " + std::to_string(firmware.entries.size());
    std::vector<InstalledApp> current;
    for (const InstalledApp& app : installed) {
        // The package system answers for its apps: unread, or with a source
        // it has no list for, none is up to date.
        if ((waiting.packagesUnread || !waiting.unfetchedSources.empty()) && app.owner == AppOwner::dpkg) continue;
        // Its package's item stands for it.
        if (appsOfPackages.contains(app.id)) continue;
        const std::string key = appNameKey(app.name);
        if (std::ranges::any_of(updateKeys, [&](const std::string& other) { return keysOverlap(key, other); })) continue;
        current.push_back(app);
    }
    std::ranges::stable_sort(current, [](const InstalledApp& a, const InstalledApp& b) {
        return localizedCaseInsensitiveLess(a.name, b.name);
    });
    UpdateSection upToDate{"current", "", std::string("Versions come from each app's real source. An app with no update "
                                                      "feed stays here rather than be guessed at."),
                           {}};
    for (const InstalledApp& app : current) {
        if (nameMatches(app.name, needle)) upToDate.entries.push_back({app.id, app.name, std::nullopt, app, std::nullopt});
    }
    upToDate.title = "Up to date \u00B7 " + std::to_string(upToDate.entries.size());
    // An outdated reading gives no verdict of "up to date".
    if (waiting.outdated) upToDate.entries.clear();
    std::vector<UpdateSection> sections;
    for (UpdateSection* section : {&inPlace, &openers, &packages, &firmware, &upToDate}) {
        const bool saysUnread = section == &packages && (waiting.packagesUnread || !waiting.unfetchedSources.empty());
        if (!section->entries.empty() || saysUnread) sections.push_back(std::move(*section));
    }
    return sections;
}

std::string updatesSubtitle(std::optional<std::size_t> count, const std::vector<UpdateSource>& sources) {
    std::string line = count ? std::to_string(*count) + " available" : std::string("Checking");
    for (UpdateSource source : sources) line += " \u00B7 " + std::string(updateSourceName(source));
    return line;
}

std::string updatesCheckingText(const std::vector<UpdateSource>& sources) {
    if (sources.empty()) return "Checking for updates\u2026";
    std::string names;
    for (std::size_t index = 0; index < sources.size(); ++index) {
        if (index > 0) names += index + 1 == sources.size() ? " & " : ", ";
        names += updateSourceName(sources[index]);
    }
    return "Checking " + names + "\u2026";
}

std::string updatesEmptyText(std::string_view query) {
    if (searchNeedle(query).empty()) return "Everything Vantry can verify is up to date.";
    return "No apps match \u201C" + std::string(query) + "\u201D.";
}

}  // namespace vantry
