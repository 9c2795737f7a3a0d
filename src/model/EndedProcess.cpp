#include "model/EndedProcess.h"

#include <fmt/format.h>

#include <algorithm>

namespace vantry {

std::string endedProcessesDetail(const std::vector<EndedProcess>& ended) {
    std::string detail;
    for (const auto& process : ended) {
        // A record's figures read the same whatever the process's locale.
        if (!detail.empty()) detail += "; ";
        detail += fmt::format("{} (pid {}, start {}, {:.2f} GB)", process.name, process.pid, process.startTime,
                              process.memoryGB);
    }
    return detail;
}

std::vector<std::string> endedProcessNames(const std::vector<EndedProcess>& ended) {
    std::vector<std::string> names;
    for (const auto& process : ended) {
        if (std::find(names.begin(), names.end(), process.name) == names.end()) names.push_back(process.name);
    }
    return names;
}

}  // namespace vantry
