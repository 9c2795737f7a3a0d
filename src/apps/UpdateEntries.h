#pragma once

#include "apps/WaitingUpdates.h"
#include "platform/UpdateSources.h"
#include "model/AppUpdate.h"
#include "model/InstalledApp.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// One item of the updates page: an app's update (with the installed app of
// exactly its name, if any), one of the system's updates (a package or a
// firmware upgrade, installed by the desktop's updater), or an installed app
// that is up to date.
struct UpdateEntry {
    std::string id;
    std::string name;
    std::optional<AppUpdate> update;
    std::optional<InstalledApp> app;
    std::optional<PendingUpdate> package;
};

// "inplace" (Update in place), "openers" (Open the app's own updater),
// "system" (System packages · <n> · <size>), "firmware" (Firmware · <n>)
// and "current" (Up to date · <n>), each only with entries, in that order.
// The page lists what the Overview counts, each once: every package and
// firmware upgrade of the one reading, a Debian app's package as that app's
// update (not again among the packages), or, where no app update stands for
// it, the package's item carrying its app, which is then not up to date. A
// package listing that failed, or a source apt has no list for, leaves
// "System packages" saying so, and no app the package system answers for
// is called up to date; nothing is while the reading is outdated (the
// package state changed since). An app whose name and a waiting package's
// contain one another is never up to date either.
struct UpdateSection {
    std::string id;
    std::string title;
    std::optional<std::string> subtitle;
    std::vector<UpdateEntry> entries;
};

// A name's key: lower-cased, every character that is neither a letter nor
// a number removed ("Tile Maker" and "tile-maker" give "tilemaker").
std::string appNameKey(std::string_view name);

// The sections of the page for the updates and installed apps under the
// search text (trimmed of spaces and tabs, matched against names without
// regard to case). An installed app is up to date unless its key and an
// update's key contain one another; an empty key matches nothing, so an
// update with no letters or digits in its name hides no app.
std::vector<UpdateSection> updateSections(const std::vector<AppUpdate>& updates,
                                          const std::vector<InstalledApp>& installed, std::string_view query,
                                          const WaitingUpdates& waiting = {},
                                          const std::optional<std::string>& updater = std::nullopt);

// What a package listing that failed says: its sentence, then the reason in
// apt's own words (its last "E: " line, else its last line).
std::string packagesUnreadNote(const Outcome& unread);

// What the page says of the package sources apt has no list for; "" for none.
std::string unfetchedSourcesNote(const std::vector<std::string>& sources);

// The system's groups' subtitle: the updater that installs them, or that
// none is installed here.
std::string systemUpdatesNote(const std::optional<std::string>& updater);

// "<n> available · APT · Flatpak", naming the package systems this computer
// has (presentUpdateSources), in their order; n counts every update waiting.
// Without a count (the reading has not answered) "Checking · APT · Flatpak".
std::string updatesSubtitle(std::optional<std::size_t> count, const std::vector<UpdateSource>& sources);
// The checking line over the same sources ("Checking APT & Flatpak…"), and
// the empty page's note for the search text.
std::string updatesCheckingText(const std::vector<UpdateSource>& sources);
std::string updatesEmptyText(std::string_view query);

}  // namespace vantry
