#pragma once

#include "base/Dates.h"
#include "platform/ProcessTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantry {

// Small facts about running processes, read on demand outside the scan.
// Every probe answers its neutral value (empty, 0, false) when a process has
// ended or may not be read; nothing is logged.

// Every process id the kernel lists, in its order; ids below 1 dropped.
std::vector<std::int32_t> listAllPids(const ProcessTable& table = ProcessTable::system());

// The processes whose executable path is exactly `path` (case-sensitive).
std::vector<std::int32_t> pidsAtExecutablePath(const std::string& path,
                                               const ProcessTable& table = ProcessTable::system());

// Whole seconds since the process started (its start second, fraction
// dropped); 0 when it cannot be read, never negative.
std::int64_t processAgeSeconds(std::int32_t pid, const ProcessTable& table = ProcessTable::system(),
                               Date now = std::chrono::system_clock::now());

// True when the process holds a regular user file open for writing (not
// under node_modules, /usr/ or /System/, not a .dylib or .node library): the
// app's sign that work is in progress.
bool holdsOpenUserFile(std::int32_t pid, const ProcessTable& table = ProcessTable::system());

}  // namespace vantry
