#pragma once

#include "base/Dates.h"
#include "base/RawEnum.h"
#include "model/InstalledApp.h"

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// Which installed apps a list shows. Raw values are the case names; the
// case order is the scope menu's order.
enum class AppScope { all, largest, recentlyInstalled, recentlyOpened, neverOpened, unused, broken, duplicates };

template <>
struct RawNames<AppScope> {
    static constexpr std::array names{"all",         "largest", "recentlyInstalled", "recentlyOpened",
                                      "neverOpened", "unused",  "broken",            "duplicates"};
};

// The limits of the scopes that count: the largest 25, installed within 30
// days, opened within 14, unused for over 90 days ("3 months").
inline constexpr int kLargestCount = 25;
inline constexpr int kRecentlyInstalledDays = 30;
inline constexpr int kRecentlyOpenedDays = 14;
inline constexpr int kUnusedDays = 90;
inline constexpr int kUnusedMonths = 3;

std::string title(AppScope scope);
std::string symbolName(AppScope scope);
std::string caption(AppScope scope);
// The apps of the scope at `now`, in the scope's order: a fixed length of
// 86,400 s a day, strict limits, stable sorts; nothing else is read.
std::vector<InstalledApp> items(AppScope scope, const std::vector<InstalledApp>& apps, Date now);
// For Never Opened and Unused: how many apps they leave out because nothing
// records their use, as a sentence; nothing when none is left out.
std::optional<std::string> unmeasuredNote(AppScope scope, const std::vector<InstalledApp>& apps);
// The four scopes that keep their own order (the user's sort does not apply).
bool ordersItself(AppScope scope);

// How a list orders its apps; `defaultAscending` is the direction a list
// takes when the user switches to the order.
enum class AppSort { name, size, installed, lastUsed };

template <>
struct RawNames<AppSort> {
    static constexpr std::array names{"name", "size", "installed", "lastUsed"};
};

std::string title(AppSort sort);
std::string symbolName(AppSort sort);
bool defaultAscending(AppSort sort);

// appBytes + assocBytes.
std::int64_t totalFootprint(const InstalledApp& app);
// a before b under a date order: the later date first, a missing date the
// most distant past, ties by name A to Z.
bool newerFirst(const InstalledApp& a, const InstalledApp& b, std::optional<Date> InstalledApp::*field);
// Stably in the order's natural order, reversed whole when `ascending`
// differs from the order's default.
std::vector<InstalledApp> sortApps(std::vector<InstalledApp> apps, AppSort sort, bool ascending);

// The search text as a list applies it: spaces and tabs trimmed from both
// ends, lower-cased; empty keeps everything.
std::string searchNeedle(std::string_view query);
// The apps one of whose search keys (name, bundle identifier, developer)
// contains the lowered search text, in order.
std::vector<InstalledApp> searchApps(const std::vector<InstalledApp>& apps, std::string_view query);

// The list a page shows: the scope's apps at `now`, searched, then (for the
// scopes that keep no order of their own) sorted.
std::vector<InstalledApp> filteredApps(const std::vector<InstalledApp>& apps, AppScope scope, std::string_view query,
                                       AppSort sort, bool ascending, Date now);

// The pinned ids' apps first, in the pins' order (each once, pins without
// an app skipped), then every other app in the given order.
std::vector<InstalledApp> applyPinnedOrder(const std::vector<InstalledApp>& apps, const std::vector<std::string>& pins);

// "<title> is always <caption lower-cased>" for the scopes that keep their
// own order; nothing for the others.
std::optional<std::string> sortLockReason(AppScope scope);
// What the list says when the scope and search leave nothing (installed apps exist).
std::string noMatchMessage(AppScope scope, std::string_view query);
// "<n> apps installed · <size>" ("1 app installed"): the count, and every app's footprint in GB of 10^9 bytes.
std::string installedSubtitle(const std::vector<InstalledApp>& apps);

// The removable ones (never the running app itself) among the installed
// apps, in installed order, whose ids are among `ids`.
std::vector<InstalledApp> removableAppsWithIDs(const std::vector<InstalledApp>& installed,
                                               const std::set<std::string>& ids);
// The installed apps, in installed order, whose ids are among `ids`.
std::vector<InstalledApp> appsWithIDs(const std::vector<InstalledApp>& installed, const std::set<std::string>& ids);

}  // namespace vantry
