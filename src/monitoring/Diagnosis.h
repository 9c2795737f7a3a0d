#pragma once

#include "base/Dates.h"
#include "base/ReadingState.h"
#include "model/OrphanedProcess.h"
#include "model/Snapshot.h"
#include "processes/ProcessHistory.h"
#include "processes/ProcessSnapshot.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vantry {

enum class DiagnosisSeverity { info, warn, error };

// What running a finding does (the attention digest runs it).
namespace DiagnosisActions {
// The process service's close-project operation.
struct CloseProject {
    std::string project;
    std::vector<std::int32_t> pids;
    std::optional<std::string> editor;
    friend bool operator==(const CloseProject&, const CloseProject&) = default;
};
// Quit that process through the process service, only while the pid still
// names the process the scan saw (its start time then).
struct QuitPid {
    std::int32_t pid = 0;
    std::string displayName;
    std::uint64_t startTime = 0;
    friend bool operator==(const QuitPid&, const QuitPid&) = default;
};
// Nothing to run; the message says what to do.
struct Coach {
    std::string message;
    friend bool operator==(const Coach&, const Coach&) = default;
};
// Ask the memory service for its plan of what to close.
struct FreeMemory {
    friend bool operator==(const FreeMemory&, const FreeMemory&) = default;
};
}  // namespace DiagnosisActions

using DiagnosisAction = std::variant<DiagnosisActions::CloseProject, DiagnosisActions::QuitPid,
                                     DiagnosisActions::Coach, DiagnosisActions::FreeMemory>;

// The figure a finding is about, in its own unit: a processor share for a
// process burning the processor, bytes for one growing in memory.
struct DiagnosisFigure {
    double value = 0;
    ReadingUnit unit = ReadingUnit::none;
    friend bool operator==(const DiagnosisFigure&, const DiagnosisFigure&) = default;
};

struct DiagnosisFinding {
    std::string id;  // stable for the same cause
    std::string title;
    std::string detail;
    DiagnosisSeverity severity = DiagnosisSeverity::info;
    std::optional<DiagnosisAction> action;
    std::optional<DiagnosisFigure> figure;
    friend bool operator==(const DiagnosisFinding&, const DiagnosisFinding&) = default;
};

struct DiagnosisReport {
    Date at{};
    std::string headline;
    std::string summary;
    std::vector<DiagnosisFinding> findings;  // at most three, most severe first
};

// Why the machine is slow right now, from readings the app already holds.
// Pure; `locale` empty means the user's current one.
DiagnosisReport diagnose(const Snapshot& memory, const std::optional<ProcessSnapshot>& processes,
                         const ProcessHistory* history, const std::vector<OrphanedProcess>& orphans,
                         Date now = std::chrono::system_clock::now(), const std::string& locale = {});

// All that `diagnose` reads of the memory reading and of the time besides
// the process reading, its history and the orphans: while these and those
// stay the same, so do the findings.
struct DiagnosisMemoryReads {
    MemoryPressureLevel pressureLevel = MemoryPressureLevel::unknown;
    double swapUsedGB = 0;
    std::optional<Date> baselineAt;  // the history scan the process reading is compared with
    friend bool operator==(const DiagnosisMemoryReads&, const DiagnosisMemoryReads&) = default;
};
DiagnosisMemoryReads diagnosisMemoryReads(const Snapshot& memory, const std::optional<ProcessSnapshot>& processes,
                                          const ProcessHistory* history, Date now);

// The action the diagnosis proposes for one process (FreeMemory without one).
std::optional<DiagnosisAction> diagnosisAction(const TrackedProcess* process);

}  // namespace vantry
