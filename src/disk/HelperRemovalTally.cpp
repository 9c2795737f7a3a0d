#include "disk/HelperRemovalTally.h"

#include <map>
#include <set>

namespace vantry {

HelperRemovalTally HelperRemovalTally::of(const std::vector<TrashCan::Blocked>& sent,
                                          const std::vector<PrivilegedRemovalResult>& answers) {
    std::map<std::string, std::int64_t> bytes;
    for (const auto& item : sent) bytes.try_emplace(item.path, item.bytes);
    HelperRemovalTally tally;
    std::set<std::string> counted;
    for (const auto& answer : answers) {
        auto found = bytes.find(answer.path);
        if (found == bytes.end()) {
            ++tally.ignoredAnswers;
            continue;
        }
        if (answer.removed) {
            if (counted.insert(answer.path).second) {
                // What the helper read leaving the disk, else what was measured before it was sent.
                const std::int64_t freed = answer.freedBytes.value_or(found->second);
                tally.removedPaths.push_back(answer.path);
                tally.bytesRemoved += freed;
                tally.went.push_back({answer.path, found->second, freed});
            }
            continue;
        }
        if (answer.deniedBySystem.value_or(false)) tally.refusedByMacOS = true;
        tally.declined.push_back(answer.problem.value_or("unspecified"));
    }
    return tally;
}

}  // namespace vantry
