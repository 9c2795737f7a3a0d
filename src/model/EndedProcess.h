#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantry {

// One process an automatic act ended (the autopilot's sweeps, Free Up
// Memory), as it was seen before the act: what the user and the record read.
struct EndedProcess {
    std::string name;
    std::int32_t pid = 0;
    std::uint64_t startTime = 0;  // clock ticks since boot, as the scan read it
    double memoryGB = 0;

    friend bool operator==(const EndedProcess&, const EndedProcess&) = default;
};

// The record's words for what was ended: "node (pid 4242, start 98765,
// 0.81 GB); vite (…)", in the given order; empty for none.
std::string endedProcessesDetail(const std::vector<EndedProcess>& ended);

// The names, each once, in the given order.
std::vector<std::string> endedProcessNames(const std::vector<EndedProcess>& ended);

}  // namespace vantry
