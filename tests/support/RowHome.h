#pragma once

#include "disk/DiskDeletePlan.h"
#include "disk/DiskRemover.h"
#include "platform/FileIdentity.h"
#include "removal/DisposalFunnel.h"
#include "support/MountSandbox.h"
#include "support/SentinelHome.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What the tables of safety rows share: a sentinel home built in a private
// mount namespace, the acts as their callers run them, and checks that say
// what did not hold.
namespace vantry::test {

inline std::string heldUnless(bool held, const std::string& what) { return held ? std::string() : what + "\n"; }

inline bool present(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

inline bool emptyFolder(const std::string& folder) {
    std::error_code error;
    return std::filesystem::is_directory(folder, error) && std::filesystem::is_empty(folder, error);
}

// The place table of the home as it is now (its mounts read again).
inline std::shared_ptr<const Places> placesNow(SentinelHome& home) {
    home.recordMounts();
    return std::make_shared<const Places>(home.sources());
}

// The request a caller hands the funnel, with the identity read now when asked.
inline DisposalFunnel::Request requestFor(const std::string& path, CleanDisposal lane,
                                          DisposalFunnel::Provenance provenance, bool withIdentity) {
    DisposalFunnel::Request request;
    request.path = path;
    request.lane = lane;
    request.provenance = provenance;
    if (withIdentity) request.expectedIdentity = FileIdentity::read(path);
    return request;
}

// What the Disk page hands its remover for a chosen item: the walk's reading of it.
inline FileCandidate chosenOnTheDiskPage(const std::string& path) {
    FileCandidate candidate;
    candidate.path = path;
    candidate.name = std::filesystem::path(path).filename().string();
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0) {
        candidate.bytes = status.st_size;
        candidate.isDirectory = S_ISDIR(status.st_mode);
        candidate.seenAsDirectory = candidate.isDirectory;
        candidate.seenDevice = status.st_dev;
        candidate.seenInode = status.st_ino;
        candidate.seenModified = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    }
    return candidate;
}

// The Disk page's delete of the chosen items, as its remover runs it.
inline RemovalProgress deleteOnTheDiskPage(const std::vector<std::string>& paths, const Places& places) {
    std::vector<FileCandidate> items;
    for (const auto& path : paths) items.push_back(chosenOnTheDiskPage(path));
    DiskRemover remover;
    return remover.removeUnrecorded(items, [](const RemovalProgress&) {}, DisposalFunnel::Context::forPlaces(places));
}

// A row of a table: the home's shape, and the act with what must hold
// after it ("" when all held).
struct HomeRow {
    const char* name;
    std::function<void(HomeShape&)> shape;
    std::function<std::string(SentinelHome&)> act;
};

// Builds the row's home in a private mount namespace and runs its act.
inline SandboxOutcome runHomeRow(const HomeRow& row) {
    return runWithPrivateMounts([&]() -> std::string {
        if (::geteuid() != 0) throw SandboxSkip{"the fixture homes need root in their namespace"};
        HomeShape shape;
        row.shape(shape);
        SentinelHome home(shape);
        if (!home.problem.empty()) throw SandboxSkip{"the home could not be built here: " + home.problem};
        home.pointEnvironment();
        if (auto unsettled = home.changes(); !unsettled.empty()) return "the home was not settled:\n" + unsettled;
        return row.act(home);
    });
}

}  // namespace vantry::test

// Runs one row of a table from a parameterised test.
#define VANTRY_HOME_ROW(row)                                                  \
    do {                                                                      \
        const auto vantryRowOutcome = ::vantry::test::runHomeRow(row);        \
        if (vantryRowOutcome.skipped) GTEST_SKIP() << vantryRowOutcome.message; \
        EXPECT_EQ(vantryRowOutcome.message, "");                              \
    } while (false)
