/*
 * Supplies a cached table from lower-cased bundle identifiers to paths, together with a verdict on
 * whether it can be believed. A caller asks current, which answers from the cache or goes through
 * refreshIfStale to build; build runs collect on its own thread and waits for a limited time. The
 * gate is taken before the cache mutex, and the cache mutex is not held during a build, so readers
 * of a fresh result need not wait for one. An unbelievable answer carries an empty table marked
 * untrusted, which must not be read as a computer without apps.
 */
#include "apps/BundleIndex.h"

#include "apps/PackageRegistry.h"
#include "base/TextCase.h"
#include "platform/AreaLogs.h"
#include "platform/DesktopApplications.h"
#include "platform/Log.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace vantry {

namespace {

std::mutex cacheMutex;
// Callers hold cacheMutex while they use the returned reference.
BundleIndex::Cached& cache() {
    static BundleIndex::Cached cached;
    return cached;
}

// One build at a time.
std::mutex gate;

std::mutex collectorMutex;
BundleIndex::Collector& testCollector() {
    static BundleIndex::Collector collector;
    return collector;
}

// Where a query's answer lands; a late answer lands in a box nobody reads.
struct ResultBox {
    // Guards done and collected. The separate flag is needed because an empty collected is itself
    // an answer, that of a failed query.
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    std::optional<BundleIndex::Collected> collected;
};

}  // namespace

// Identifiers of programs that are part of macOS. If one is absent from a queried table, the index
// is incomplete, so build rejects the whole answer. They are lower-case because the table's keys
// are.
const std::vector<std::string>& BundleIndex::proofOfLife() {
    static const std::vector<std::string> identifiers{"com.apple.finder", "com.apple.dock", "com.apple.loginwindow"};
    return identifiers;
}

std::optional<BundleIndexResult> BundleIndex::Cached::fresh(Date now) const {
    if (!result) return std::nullopt;
    // An untrusted result has its own lifetime, and a result whose age equals its lifetime has
    // already expired.
    const double lifetime = result->isTrustworthy ? kTrustedLifetime : kUntrustedLifetime;
    const double age = std::chrono::duration<double>(now - builtAt).count();
    if (age < lifetime) return result;
    return std::nullopt;
}

void BundleIndex::Cached::store(BundleIndexResult stored, Date at) {
    result = std::move(stored);
    builtAt = at;
}

std::unordered_map<std::string, std::vector<std::string>> BundleIndex::table(
    const std::vector<std::optional<BundleIdentifierItem>>& items) {
    constexpr std::string_view dataVolume = "/System/Volumes/Data";
    std::unordered_map<std::string, std::vector<std::string>> table;
    table.reserve(items.size());
    for (const auto& item : items) {
        if (!item || !item->bundleIdentifier || item->bundleIdentifier->empty() || !item->path) continue;
        std::string path = *item->path;
        // Removes the data volume's prefix so that paths have their usual form:
        // "/System/Volumes/Data/Applications/X.app" becomes "/Applications/X.app". Requiring the
        // slash leaves a sibling such as "/System/Volumes/Database" alone.
        if (path.starts_with(std::string(dataVolume) + "/")) path.erase(0, dataVolume.size());
        table[lowercased(*item->bundleIdentifier)].push_back(std::move(path));
    }
    return table;
}

std::optional<BundleIndex::Collected> BundleIndex::collect() {
    Collector replaced;
    {
        // The collector is copied under the lock and called after its release, so a slow one does
        // not block setCollectorForTesting.
        std::lock_guard lock(collectorMutex);
        replaced = testCollector();
    }
    if (replaced) return replaced();
    auto answer = runBundleIdentifierQuery();
    if (!answer && answer.error() == BundleIdentifierQueryError::cannotCreate) {
        // No index on this system: the installed register stands in.
        const DesktopApplications applications(DesktopApplications::Folders::current().withPackageExports());
        std::vector<std::pair<std::string, std::string>> entries;
        for (const auto& entry : applications.entries()) entries.emplace_back(entry.id, entry.path);
        const PackageRegistry registry = PackageRegistry::read(*systemCommandRunner());
        return registryTable(entries, registry);
    }
    if (!answer) {
        if (answer.error() == BundleIdentifierQueryError::cannotCreate) {
            leftoversLog().error("desktop search would not build the bundle-identifier query");
        } else {
            leftoversLog().error("the bundle-identifier query would not execute");
        }
        // No value, rather than an empty table, lets build report the index as unavailable.
        return std::nullopt;
    }
    return Collected{table(answer->items), answer->rowCount};
}

BundleIndex::Collected BundleIndex::registryTable(const std::vector<std::pair<std::string, std::string>>& entries,
                                                  const PackageRegistry& registry) {
    Collected collected;
    for (const auto& [id, path] : entries) {
        std::string key = lowercased(id);
        // The ending has 8 characters: "org.x.Edit.desktop" becomes "org.x.edit". An id that is
        // only the ending leaves an empty key and is skipped.
        if (key.ends_with(".desktop")) key.resize(key.size() - 8);
        if (key.empty()) continue;
        collected.table[key].push_back(path);
        ++collected.rowCount;
    }
    for (const auto* names : {&registry.debianInstalled, &registry.flatpaks, &registry.snaps}) {
        for (const auto& name : *names) {
            // try_emplace keeps the paths a desktop entry already gave this key; otherwise the
            // package is known as installed but has an empty path list.
            collected.table.try_emplace(lowercased(name));
            ++collected.rowCount;
        }
    }
    // Setting this at all, even to false, makes build skip the proof-of-life test, whose macOS
    // identifiers a package register would not contain.
    collected.vouched = registry.complete();
    if (!registry.complete()) {
        std::string tools;
        for (const auto& tool : registry.failedTools) tools += (tools.empty() ? "" : ", ") + tool;
        leftoversLog().error("the installed register is incomplete — {} did not answer", tools);
    }
    return collected;
}

BundleIndexResult BundleIndex::build(double timeout) {
    const auto start = std::chrono::steady_clock::now();
    // The thread shares ownership of the box, so an answer that arrives after the timeout still
    // has valid memory to write to.
    auto box = std::make_shared<ResultBox>();
    std::thread([box] {
        auto collected = collect();
        std::lock_guard lock(box->mutex);
        box->collected = std::move(collected);
        box->done = true;
        box->answered.notify_all();
    }).detach();

    std::unique_lock lock(box->mutex);
    // The predicate covers both an answer that came before the wait began and a spurious wake-up.
    if (!box->answered.wait_for(lock, std::chrono::duration<double>(timeout), [&] { return box->done; })) {
        leftoversLog().error(
            "the bundle index did not answer within {} s — treating it as unavailable rather than as an empty computer",
            static_cast<long>(timeout));
        return BundleIndexResult::unavailable();
    }
    if (!box->collected) return BundleIndexResult::unavailable();
    Collected collected = std::move(*box->collected);
    lock.unlock();

    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (collected.vouched) {
        // An incomplete register keeps its row count but loses its table, so a partial list cannot
        // pass for the full one.
        if (!*collected.vouched) return {{}, collected.rowCount, elapsed, false};
        leftoversLog().debug("bundle index: {} identifiers over {} rows in {} ms", collected.table.size(),
                             collected.rowCount, static_cast<long>(elapsed * 1000));
        return {std::move(collected.table), collected.rowCount, elapsed, true};
    }
    std::vector<std::string> missing;
    for (const auto& identifier : proofOfLife()) {
        if (!collected.table.contains(identifier)) missing.push_back(identifier);
    }
    if (!missing.empty()) {
        std::string names;
        for (const auto& identifier : missing) names += (names.empty() ? "" : ", ") + identifier;
        leftoversLog().error("the bundle index came back without {} — {} rows, and not believable", names,
                             collected.rowCount);
        return {{}, collected.rowCount, elapsed, false};
    }
    leftoversLog().debug("bundle index: {} identifiers over {} rows in {} ms", collected.table.size(),
                         collected.rowCount, static_cast<long>(elapsed * 1000));
    return {std::move(collected.table), collected.rowCount, elapsed, true};
}

BundleIndexResult BundleIndex::refreshIfStale() {
    std::lock_guard passage(gate);
    {
        std::lock_guard lock(cacheMutex);
        // Looks again after passing the gate: callers that waited behind a build take its stored
        // result instead of building once more.
        if (auto fresh = cache().fresh(std::chrono::system_clock::now())) return *fresh;
    }
    BundleIndexResult result = build(kBuildTimeLimit);
    std::lock_guard lock(cacheMutex);
    // Unavailable results are stored too, so a failed build is not repeated by every waiting
    // caller while that result is fresh.
    cache().store(result);
    return result;
}

BundleIndexResult BundleIndex::current(Date now) {
    {
        std::lock_guard lock(cacheMutex);
        if (auto fresh = cache().fresh(now)) return *fresh;
    }
    return refreshIfStale();
}

void BundleIndex::setCollectorForTesting(Collector collector) {
    std::lock_guard lock(collectorMutex);
    testCollector() = std::move(collector);
}

void BundleIndex::resetForTesting() {
    std::lock_guard lock(cacheMutex);
    cache() = Cached{};
}

}  // namespace vantry
