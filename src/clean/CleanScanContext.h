#pragma once

#include "base/Dates.h"
#include "clean/CleanKeepList.h"
#include "platform/Places.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace vantry {

// What every detector is handed for one scan.
struct CleanScanContext {
    std::string homeDirectory;
    // The place table of that home; absent: the process's own when the home
    // is its home, else one of that home with the default XDG folders.
    std::shared_ptr<const Places> places;
    bool hasFullDiskAccess = false;
    bool hasPrivilegedHelper = false;
    CleanKeepList keepList;
    std::optional<std::set<std::string>> runningBundleIDs;
    std::optional<std::set<std::string>> installedBundleIDs;
    Date now;

    // Absent when the running apps are unknown.
    std::optional<bool> isNotRunning(const std::string& bundleID) const {
        if (!runningBundleIDs) return std::nullopt;
        return !runningBundleIDs->contains(bundleID);
    }

    // An unknown installed list never makes anything look uninstalled.
    bool isKnownUninstalled(const std::string& bundleID) const {
        return installedBundleIDs && !installedBundleIDs->contains(bundleID);
    }

    // Whole days from the date to now, never below 0.
    std::int64_t daysSince(Date date) const {
        auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - date).count();
        return seconds <= 0 ? 0 : seconds / 86400;
    }
};

}  // namespace vantry
