#pragma once

#include <optional>
#include <string>

namespace vantry {

// A running app with its memory and processor share (identity: bundlePath).
struct AppEntry {
    std::string bundlePath;
    std::string name;
    int pid = 0;
    double totalGB = 0;  // the app with its helpers
    double cpuPct = 0;
    std::optional<double> energyImpact;
    bool hidden = false;
};

}  // namespace vantry
