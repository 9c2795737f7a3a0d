#include "apps/AppBrowse.h"
#include "base/ByteUnits.h"

#include "base/CountWording.h"
#include "base/LocalizedNameOrder.h"
#include "base/TextCase.h"
#include "ui/ValueFormatting.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <ranges>

namespace vantry {

namespace {

using namespace std::chrono_literals;

constexpr auto kDay = 86'400s;

Date orPast(const std::optional<Date>& date) { return date.value_or(distantPast()); }

bool nameBefore(const InstalledApp& a, const InstalledApp& b) { return localizedCaseInsensitiveLess(a.name, b.name); }

template <class Keep>
std::vector<InstalledApp> kept(const std::vector<InstalledApp>& apps, Keep keep) {
    std::vector<InstalledApp> out;
    for (const InstalledApp& app : apps)
        if (keep(app)) out.push_back(app);
    return out;
}

}  // namespace

std::string title(AppScope scope) {
    switch (scope) {
        case AppScope::all: return "All Applications";
        case AppScope::largest: return "Largest";
        case AppScope::recentlyInstalled: return "Recently Installed";
        case AppScope::recentlyOpened: return "Recently Opened";
        case AppScope::neverOpened: return "Never Opened";
        case AppScope::unused: return "Unused";
        case AppScope::broken: return "Broken Installs";
        case AppScope::duplicates: return "Duplicates";
    }
    return {};
}

std::string symbolName(AppScope scope) {
    switch (scope) {
        case AppScope::all: return "app.fill";
        case AppScope::largest: return "scalemass.fill";
        case AppScope::recentlyInstalled: return "arrow.down.app.fill";
        case AppScope::recentlyOpened: return "clock.arrow.circlepath";
        case AppScope::neverOpened: return "eye.slash.fill";
        case AppScope::unused: return "hourglass.bottomhalf.filled";
        case AppScope::broken: return "questionmark.app.dashed";
        case AppScope::duplicates: return "square.on.square";
    }
    return {};
}

std::string caption(AppScope scope) {
    switch (scope) {
        case AppScope::all: return "Everything installed on this computer";
        case AppScope::largest: return "The " + std::to_string(kLargestCount) + " biggest, by total footprint";
        case AppScope::recentlyInstalled: return "Arrived in the last " + std::to_string(kRecentlyInstalledDays) + " days";
        case AppScope::recentlyOpened: return "Opened in the last " + std::to_string(kRecentlyOpenedDays) + " days";
        case AppScope::neverOpened: return "No recorded launch on this computer";
        case AppScope::unused: return "Not opened in over " + std::to_string(kUnusedMonths) + " months";
        case AppScope::broken: return "Missing the executable their own bundle declares";
        case AppScope::duplicates: return "Installed in more than one location";
    }
    return {};
}

bool ordersItself(AppScope scope) {
    return scope == AppScope::largest || scope == AppScope::recentlyInstalled || scope == AppScope::recentlyOpened ||
           scope == AppScope::unused;
}

std::int64_t totalFootprint(const InstalledApp& app) { return app.appBytes + app.assocBytes; }

std::vector<InstalledApp> items(AppScope scope, const std::vector<InstalledApp>& apps, Date now) {
    switch (scope) {
        case AppScope::all: return apps;
        case AppScope::largest: {
            std::vector<InstalledApp> out = apps;
            std::ranges::stable_sort(out, [](const InstalledApp& a, const InstalledApp& b) {
                return totalFootprint(a) > totalFootprint(b);
            });
            if (out.size() > static_cast<std::size_t>(kLargestCount)) out.erase(out.begin() + kLargestCount, out.end());
            return out;
        }
        case AppScope::recentlyInstalled: {
            const Date limit = now - kDay * kRecentlyInstalledDays;
            auto out = kept(apps, [&](const InstalledApp& app) { return app.installDate && *app.installDate > limit; });
            std::ranges::stable_sort(out, [](const InstalledApp& a, const InstalledApp& b) {
                return orPast(a.installDate) > orPast(b.installDate);
            });
            return out;
        }
        case AppScope::recentlyOpened: {
            const Date limit = now - kDay * kRecentlyOpenedDays;
            auto out = kept(apps, [&](const InstalledApp& app) { return app.lastUsed && *app.lastUsed > limit; });
            std::ranges::stable_sort(out, [](const InstalledApp& a, const InstalledApp& b) {
                return orPast(a.lastUsed) > orPast(b.lastUsed);
            });
            return out;
        }
        // An app whose use nothing records is not taken for one never opened.
        case AppScope::neverOpened:
            return kept(apps, [](const InstalledApp& app) { return !app.lastUsed && app.lastUseMeasured; });
        case AppScope::unused: {
            const Date limit = now - kDay * kUnusedDays;
            auto out = kept(apps, [&](const InstalledApp& app) { return app.lastUsed && *app.lastUsed < limit; });
            std::ranges::stable_sort(out, [](const InstalledApp& a, const InstalledApp& b) {
                return orPast(a.lastUsed) < orPast(b.lastUsed);
            });
            return out;
        }
        case AppScope::broken: return kept(apps, [](const InstalledApp& app) { return app.isBroken; });
        case AppScope::duplicates: {
            std::map<std::string, int> counts;
            for (const InstalledApp& app : apps)
                if (app.bundleId && !app.bundleId->empty()) ++counts[*app.bundleId];
            return kept(apps, [&](const InstalledApp& app) {
                return app.bundleId && !app.bundleId->empty() && counts[*app.bundleId] >= 2;
            });
        }
    }
    return {};
}

std::string title(AppSort sort) {
    switch (sort) {
        case AppSort::name: return "Name";
        case AppSort::size: return "Size";
        case AppSort::installed: return "Install Date";
        case AppSort::lastUsed: return "Last Used";
    }
    return {};
}

std::string symbolName(AppSort sort) {
    switch (sort) {
        case AppSort::name: return "textformat";
        case AppSort::size: return "scalemass.fill";
        case AppSort::installed: return "arrow.down.app.fill";
        case AppSort::lastUsed: return "clock.arrow.circlepath";
    }
    return {};
}

bool defaultAscending(AppSort sort) { return sort == AppSort::name; }

bool newerFirst(const InstalledApp& a, const InstalledApp& b, std::optional<Date> InstalledApp::*field) {
    const Date left = orPast(a.*field);
    const Date right = orPast(b.*field);
    if (left != right) return left > right;
    return nameBefore(a, b);
}

std::vector<InstalledApp> sortApps(std::vector<InstalledApp> apps, AppSort sort, bool ascending) {
    switch (sort) {
        case AppSort::name: std::ranges::stable_sort(apps, nameBefore); break;
        case AppSort::size:
            std::ranges::stable_sort(apps, [](const InstalledApp& a, const InstalledApp& b) {
                if (totalFootprint(a) != totalFootprint(b)) return totalFootprint(a) > totalFootprint(b);
                return nameBefore(a, b);
            });
            break;
        case AppSort::installed:
            std::ranges::stable_sort(
                apps, [](const InstalledApp& a, const InstalledApp& b) { return newerFirst(a, b, &InstalledApp::installDate); });
            break;
        case AppSort::lastUsed:
            std::ranges::stable_sort(
                apps, [](const InstalledApp& a, const InstalledApp& b) { return newerFirst(a, b, &InstalledApp::lastUsed); });
            break;
    }
    if (ascending != defaultAscending(sort)) std::ranges::reverse(apps);
    return apps;
}

std::string searchNeedle(std::string_view query) {
    const auto first = query.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = query.find_last_not_of(" \t");
    return lowercased(query.substr(first, last - first + 1));
}

namespace {

bool isASCII(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Whether the lowered key holds the (lowered) needle; plain ASCII keys are
// lowered without ICU, which every keystroke would otherwise pay for.
bool keyHolds(std::string_view key, const std::string& needle) {
    if (!isASCII(key)) return lowercased(key).find(needle) != std::string::npos;
    if (needle.size() > key.size()) return false;
    for (std::size_t start = 0; start + needle.size() <= key.size(); ++start) {
        std::size_t index = 0;
        while (index < needle.size() &&
               static_cast<char>(std::tolower(static_cast<unsigned char>(key[start + index]))) == needle[index])
            ++index;
        if (index == needle.size()) return true;
    }
    return false;
}

bool matches(const InstalledApp& app, const std::string& needle) {
    return keyHolds(app.name, needle) || keyHolds(app.bundleId.value_or(""), needle) ||
           keyHolds(app.developer, needle);
}

}  // namespace

std::vector<InstalledApp> searchApps(const std::vector<InstalledApp>& apps, std::string_view query) {
    const std::string needle = searchNeedle(query);
    if (needle.empty()) return apps;
    return kept(apps, [&](const InstalledApp& app) { return matches(app, needle); });
}

std::vector<InstalledApp> filteredApps(const std::vector<InstalledApp>& apps, AppScope scope, std::string_view query,
                                       AppSort sort, bool ascending, Date now) {
    // Every app is in "all": the search alone copies what it keeps.
    std::vector<InstalledApp> out =
        scope == AppScope::all ? searchApps(apps, query) : searchApps(items(scope, apps, now), query);
    if (ordersItself(scope)) return out;
    return sortApps(std::move(out), sort, ascending);
}

std::vector<InstalledApp> applyPinnedOrder(const std::vector<InstalledApp>& apps, const std::vector<std::string>& pins) {
    if (pins.empty()) return apps;
    std::map<std::string, std::size_t> byID;
    for (std::size_t index = 0; index < apps.size(); ++index) byID.emplace(apps[index].id, index);
    std::vector<InstalledApp> out;
    std::vector<bool> taken(apps.size(), false);
    for (const std::string& pin : pins) {
        auto found = byID.find(pin);
        if (found == byID.end() || taken[found->second]) continue;
        taken[found->second] = true;
        out.push_back(apps[found->second]);
    }
    for (std::size_t index = 0; index < apps.size(); ++index)
        if (!taken[index]) out.push_back(apps[index]);
    return out;
}

std::optional<std::string> sortLockReason(AppScope scope) {
    if (!ordersItself(scope)) return std::nullopt;
    return title(scope) + " is always " + lowercased(caption(scope));
}

std::string noMatchMessage(AppScope scope, std::string_view query) {
    if (searchNeedle(query).empty()) return "Nothing in " + title(scope) + ". " + caption(scope) + ".";
    std::string text = "No apps match \u201C" + std::string(query) + "\u201D";
    if (scope != AppScope::all) text += " in " + title(scope);
    return text + ".";
}

std::optional<std::string> unmeasuredNote(AppScope scope, const std::vector<InstalledApp>& apps) {
    if (scope != AppScope::neverOpened && scope != AppScope::unused) return std::nullopt;
    const auto left = std::ranges::count_if(apps, [](const InstalledApp& app) { return !app.lastUseMeasured; });
    if (left == 0) return std::nullopt;
    return formatCountMessage("{count, plural, one {# app left out: this computer keeps no record of when it was last "
                              "opened} other {# apps left out: this computer keeps no record of when they were last "
                              "opened}}",
                              left);
}

std::string installedSubtitle(const std::vector<InstalledApp>& apps) {
    double gigabytes = 0;
    for (const InstalledApp& app : apps) gigabytes += static_cast<double>(totalFootprint(app)) / kBytesPerGB;
    return formatCountMessage("{count, plural, one {# app installed} other {# apps installed}}",
                              static_cast<std::int64_t>(apps.size())) +
           " \u00B7 " + formatSizeGB(gigabytes);
}

std::vector<InstalledApp> appsWithIDs(const std::vector<InstalledApp>& installed, const std::set<std::string>& ids) {
    return kept(installed, [&](const InstalledApp& app) { return ids.contains(app.id); });
}

std::vector<InstalledApp> removableAppsWithIDs(const std::vector<InstalledApp>& installed,
                                               const std::set<std::string>& ids) {
    return kept(installed, [&](const InstalledApp& app) { return ids.contains(app.id) && app.isNotSelf(); });
}

}  // namespace vantry
