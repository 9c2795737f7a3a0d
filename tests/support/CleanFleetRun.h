#pragma once

#include "clean/CleanFleet.h"
#include "clean/CleanScanner.h"

#include <chrono>
#include <memory>
#include <set>
#include <string>

namespace vantry::test {

// The standard fleet's scan of `home` with full disk access, no app running
// or installed, now; through `places` when given, leaving out what `kept` holds.
inline CleanScanSnapshot scanStandardFleet(const std::string& home, std::shared_ptr<const Places> places = nullptr,
                                           CleanKeepList kept = {}) {
    CleanScanContext context;
    context.keepList = std::move(kept);
    context.homeDirectory = home;
    if (places) context.places = std::move(places);
    context.hasFullDiskAccess = true;
    context.runningBundleIDs = std::set<std::string>{};
    context.installedBundleIDs = std::set<std::string>{};
    context.now = std::chrono::system_clock::now();
    CleanScanner scanner([] { return ScanDurationEstimate{}; }, [](const auto&) {});
    return scanner.scan(CleanFleet::standard(), context, [](const CleanScanProgress&) {});
}

}  // namespace vantry::test
