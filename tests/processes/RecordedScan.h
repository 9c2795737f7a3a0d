#pragma once

#include "processes/ProcessScanner.h"

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace vantry::test {

// A process table recorded from a machine, as files like /proc's.
inline const std::string kRecordedTable = std::string(VANTRY_TEST_DATA_DIR) + "/processes/proc-basic";

// A scanner over the recorded table, on clocks of the test's own and with
// every executable signed.
struct RecordedScan {
    Date now = Date(std::chrono::seconds(1800000000));
    std::chrono::steady_clock::time_point monotonic = std::chrono::steady_clock::time_point(std::chrono::seconds(90000));
    std::set<pid_t> own;
    int signerCalls = 0;
    ProcessScanner scanner{std::make_shared<ProjectResolver>(10, 300.0), ProcessTable(kRecordedTable),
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
