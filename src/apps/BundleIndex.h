#pragma once

#include "base/Dates.h"
#include "platform/BundleIdentifierQuery.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vantry {

struct PackageRegistry;

// Lower-cased bundle identifier -> the paths of the items carrying it, as
// one index query over the whole computer found them. Believed only when it
// came in time and holds identifiers every system has; otherwise it carries
// no paths and callers treat it as unavailable, never as an empty machine.
struct BundleIndexResult {
    std::unordered_map<std::string, std::vector<std::string>> pathsByBundleID;
    std::int64_t rowCount = 0;
    double elapsed = 0;  // seconds
    bool isTrustworthy = false;

    friend bool operator==(const BundleIndexResult&, const BundleIndexResult&) = default;

    static BundleIndexResult unavailable() { return {}; }
};

// The process-wide bundle index: cached two minutes (one when not
// trustworthy), built by one caller at a time, each build given 20 s. On
// Linux the query cannot be made and every answer is unavailable.
class BundleIndex {
public:
    struct Collected {
        std::unordered_map<std::string, std::vector<std::string>> table;
        std::int64_t rowCount = 0;
        // A registry that vouches for itself (the package systems on Linux):
        // believed when this says so, with no proof of life asked.
        std::optional<bool> vouched;
    };
    using Collector = std::function<std::optional<Collected>()>;

    struct Cached {
        std::optional<BundleIndexResult> result;
        Date builtAt = distantPast();

        // The stored result while it is fresh at `now` (a store dated after
        // `now` counts as fresh).
        std::optional<BundleIndexResult> fresh(Date now) const;
        void store(BundleIndexResult result, Date at = std::chrono::system_clock::now());
    };

    static constexpr double kBuildTimeLimit = 20;
    static constexpr double kTrustedLifetime = 120;
    static constexpr double kUntrustedLifetime = 60;
    // Identifiers every system has; the index must know all three.
    static const std::vector<std::string>& proofOfLife();

    // A fresh cached answer, or the result of the build this caller joins
    // or runs. Blocks for up to the time limit plus a build in progress.
    static BundleIndexResult current(Date now = std::chrono::system_clock::now());

    // Builds once, at most `timeout` seconds; a late query keeps running and
    // its answer is dropped.
    static BundleIndexResult build(double timeout);

    // Runs the query and tables its items. Where no such index can be made
    // (Linux), answers from the installed register instead: desktop ids to
    // their entries, and the package systems' names (decision 21), vouched
    // for when every package tool present answered.
    static std::optional<Collected> collect();
    // The register's table: desktop ids (without ".desktop") to entry paths,
    // and every Debian package, flatpak and snap name, all lower-cased.
    static Collected registryTable(const std::vector<std::pair<std::string, std::string>>& entries,
                                   const PackageRegistry& registry);

    // Lower-cased identifier -> paths in the order given (duplicates kept);
    // a path below "/System/Volumes/Data/" without that prefix. Items
    // without a non-empty identifier or a path are skipped.
    static std::unordered_map<std::string, std::vector<std::string>> table(
        const std::vector<std::optional<BundleIdentifierItem>>& items);

    // Tests replace the query (an empty function restores it) and empty the cache.
    static void setCollectorForTesting(Collector collector);
    static void resetForTesting();

private:
    static BundleIndexResult refreshIfStale();
};

// How features hold the index.
class BundleIndexing {
public:
    virtual ~BundleIndexing() = default;
    virtual BundleIndexResult bundleIndex() const = 0;
};

// The index of this process (BundleIndex::current for the current date).
class SpotlightBundleIndex final : public BundleIndexing {
public:
    BundleIndexResult bundleIndex() const override { return BundleIndex::current(); }
};

}  // namespace vantry
