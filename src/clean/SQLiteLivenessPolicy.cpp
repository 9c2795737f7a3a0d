/*
 * Lowercases the database name and the open names, then looks for the database's companion files
 * from the strongest sign to the weakest.
 */
#include "clean/SQLiteLivenessPolicy.h"

#include "base/TextCase.h"

#include <set>

namespace vantry {

ProcessProbeResult SQLiteLivenessPolicy::verdict(const std::vector<std::string>& openFileNames,
                                                 const std::string& database) {
    const std::string name = lowercased(database);
    std::set<std::string> open;
    for (const auto& openName : openFileNames) open.insert(lowercased(openName));

    // Tested first, since a live database can have its other files open too and would otherwise
    // end as couldNotDetermine.
    if (open.contains(name + "-shm")) return ProcessProbeResult::running;
    for (const char* suffix : {"", "-wal", "-journal"}) {
        if (open.contains(name + suffix)) return ProcessProbeResult::couldNotDetermine;
    }
    return ProcessProbeResult::notRunning;
}

}  // namespace vantry
