#pragma once

#include "apps/InstallReceipts.h"
#include "disk/services/DiskLeftovers.h"
#include "platform/CommandRunner.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

// What a leftovers look in a test is told of the machine: the live register
// lists `installedIDs` and `installedNames`, the receipts are `receipts`'
// answer, no job is loaded, no process holds a file open (one process read),
// no corpus and no dpkg to ask.
namespace vantry::test {

inline DiskLeftoverParts leftoverLookParts(
    std::set<std::string> installedIDs, std::set<std::string> installedNames,
    std::function<std::expected<std::set<std::string>, std::string>()> receipts = {}) {
    DiskLeftoverParts parts;
    parts.readRegisters = [installedIDs, installedNames] {
        LeftoverRegisters registers;
        registers.bundleIDs = installedIDs;
        registers.names = installedNames;
        registers.walkSucceeded = true;
        registers.indexTrustworthy = true;
        return registers;
    };
    parts.orphanedReceipts = receipts ? std::move(receipts) : [] {
        return std::expected<std::set<std::string>, std::string>(std::set<std::string>{});
    };
    parts.packageState = [](const std::string&) -> std::optional<DebianPackageState> { return std::nullopt; };
    parts.loadedJobs = []() -> std::expected<LeftoverLiveness::LoadedJobs, std::string> {
        return LeftoverLiveness::LoadedJobs{};
    };
    parts.probeOpenFiles = [](const std::vector<std::string>&) {
        LeftoverLiveness::OpenFiles open;
        open.processesRead = 1;
        return open;
    };
    parts.corpusPath = [] { return std::string(); };
    return parts;
}

// The receipts the package systems' real tools give over `sources`.
inline std::function<std::expected<std::set<std::string>, std::string>()> receiptsOf(InstallReceiptSources sources) {
    return [sources]() -> std::expected<std::set<std::string>, std::string> {
        SystemCommandRunner runner;
        auto found = orphanedPackageIdentifiers(runner, sources);
        if (!found) return std::unexpected(std::string(userMessage(found.error())));
        return *found;
    };
}

// Dates everything in a tree (links as themselves) `ago` back, the folders
// last, deepest first.
inline void dateTree(const std::string& tree, std::chrono::seconds ago) {
    const auto when = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() - ago);
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    std::vector<std::string> all;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(tree, error), end; !error && it != end; it.increment(error)) {
        all.push_back(it->path().string());
    }
    std::sort(all.rbegin(), all.rend());
    all.push_back(tree);
    for (const auto& path : all) ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

}  // namespace vantry::test
