#pragma once

#include "apps/AppPlaceRoots.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry::AppsScanner {

// The entry names of two Library folders whose entries carry an identifier
// inside a longer name.
struct LibraryListings {
    std::vector<std::string> byHost;           // ~/Library/Preferences/ByHost
    std::vector<std::string> groupContainers;  // ~/Library/Group Containers
};

// What an app's places are named after: its bundle identifier (a desktop
// application's desktop id without ".desktop"), its name and the base name
// of its executable ("" when unknown).
struct AppNames {
    std::optional<std::string> bundleId;
    std::string name;
    std::string executableName;
};

// The places outside the bundle that belong to an app, each once, in
// candidate order: under ~/Library the fixed candidates of the bundle
// identifier (when it holds a "."), the ByHost and group-container entries
// that carry it, and the candidates of every name form (the name as it is,
// lower-cased, without spaces, spaces as "-" and as "_", and the
// executable's base name; forms under two characters skipped); then the
// same identifier and name forms in the Linux counterparts of those
// Library folders. A candidate survives when the scope lets it be looked
// at (without `readsOtherAppData` nothing inside another app's data folder
// of the Library is touched), something exists there (links followed) and
// it is no folder of the place table. An identifier or name form that is
// not one folder name (".", "..", or holding "/") names no place. Without
// listings they are read here.
std::vector<std::string> associatedPaths(const AppNames& app, const std::optional<LibraryListings>& listings,
                                         bool readsOtherAppData, const AppPlaceRoots& roots);

// The ByHost and Group Containers listings of the home's Library.
LibraryListings libraryListings(bool readsOtherAppData, const std::string& home);

// The entry names of a folder (unsorted); empty when unreadable, or when the
// scope keeps it closed.
std::vector<std::string> listDirectory(const std::string& folder, bool readsOtherAppData, const std::string& home);

}  // namespace vantry::AppsScanner
