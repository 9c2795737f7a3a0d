#pragma once

#include "base/Dates.h"
#include "platform/MemoryCondition.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// One line of the breakdown behind a hog's amount (identity: label).
struct WhyLine {
    std::string label;
    double gb = 0;
};

// A process that holds much memory (identity: pid).
struct Hog {
    std::string name;
    double gb = 0;
    int pid = 0;
    std::optional<std::string> detail;
    std::optional<std::string> command;
    std::optional<std::string> iconPath;  // the bundle whose icon stands for it
    std::vector<WhyLine> why;
};

// One reading of the machine's memory with the processes that weigh on it.
// Amounts are gigabytes of 10^9 bytes.
struct Snapshot {
    double totalGB = 0;
    double freeGB = 0;
    double appGB = 0;
    double wiredGB = 0;
    double compressedGB = 0;
    double cachedGB = 0;
    double swapUsedGB = 0;
    // What free(1) calls used: all but what the system can hand out now.
    // The free figure (MemAvailable) already counts the cache it can take
    // back, so the cache is not taken off again.
    double inUseGB() const { return std::max(totalGB - freeGB, 0.0); }
    MemoryPressureLevel pressureLevel = MemoryPressureLevel::unknown;
    std::vector<Hog> hogs;
    Health health = Health::flowing;
    Date timestamp{};
    double safeReclaimGB = 0;  // can be given back without harm
    std::vector<int> safeReclaimPids;
};

}  // namespace vantry
