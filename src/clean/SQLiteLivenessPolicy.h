#pragma once

#include "clean/ProcessProbeResult.h"

#include <string>
#include <vector>

namespace vantry {

// Whether a SQLite database is in use, judged from the file names some
// process holds open. Names are compared whole and without letter case.
struct SQLiteLivenessPolicy {
    // An open "-shm" file means a live connection: running. The database, its
    // "-wal" or "-journal" open without it cannot tell: couldNotDetermine.
    // None of the family open: notRunning.
    static ProcessProbeResult verdict(const std::vector<std::string>& openFileNames, const std::string& database);
};

// True for notRunning only; an answer that could not tell never counts as
// "not running".
constexpr bool isNotRunning(ProcessProbeResult result) { return result == ProcessProbeResult::notRunning; }

}  // namespace vantry
