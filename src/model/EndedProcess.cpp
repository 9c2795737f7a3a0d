#include "model/EndedProcess.h"

#include <algorithm>
#include <cstdio>

namespace vantry {

std::string endedProcessesDetail(const std::vector<EndedProcess>& ended) {
    std::string detail;
    for (const auto& process : ended) {
        char memory[32];
        std::snprintf(memory, sizeof memory, "%.2f GB", process.memoryGB);
        if (!detail.empty()) detail += "; ";
        detail += process.name + " (pid " + std::to_string(process.pid) + ", start " +
                  std::to_string(process.startTime) + ", " + memory + ")";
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
