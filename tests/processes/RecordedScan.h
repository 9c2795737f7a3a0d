#pragma once

#include "processes/ProcessScanner.h"
#include "support/TestEnvironment.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace vantry::test {

// A process table recorded from a machine, as files like /proc's.
inline const std::string kRecordedTable = std::string(VANTRY_TEST_DATA_DIR) + "/processes/proc-basic";

// The recorded table copied below a root of the test's own, its links into
// the recorded user's home (a working folder, an open file) pointed at the
// same paths below that root: what a scan looks up of them (a project's
// folders) is never on the real /home, whoever this machine's users are.
struct RecordedTable {
    static std::string copied(const std::string& root) {
        namespace fs = std::filesystem;
        const std::string tree = root + "/proc";
        fs::copy(kRecordedTable, tree, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        for (const auto& entry : fs::recursive_directory_iterator(tree)) {
            if (!entry.is_symlink()) continue;
            const std::string target = fs::read_symlink(entry.path()).string();
            if (!target.starts_with("/home/")) continue;
            fs::remove(entry.path());
            fs::create_symlink(root + target, entry.path());
        }
        return tree;
    }

    // A path of the recorded machine below the test's root.
    std::string at(std::string_view path) const { return root.path() + std::string(path); }

    TempFolder root;
    const std::string tree = copied(root.path());
};

// A scanner over the recorded table, on clocks of the test's own and with
// every executable signed.
struct RecordedScan {
    Date now = Date(std::chrono::seconds(1800000000));
    std::chrono::steady_clock::time_point monotonic = std::chrono::steady_clock::time_point(std::chrono::seconds(90000));
    std::set<pid_t> own;
    int signerCalls = 0;
    RecordedTable table;
    ProcessScanner scanner{std::make_shared<ProjectResolver>(10, 300.0), ProcessTable(table.tree),
                           ProcessScanner::Sources{
                               [this](const std::string& path) {
                                   ++signerCalls;
                                   return std::optional<SignerIdentity>(SignerIdentity{path, "TEAM", std::nullopt,
                                                                                       SignerIdentity::Trust::developerID});
                               },
                               [this] { return own; }, [this] { return now; }, [] { return 2; }, 0,
                               [this] { return monotonic; }}};
};

}  // namespace vantry::test
