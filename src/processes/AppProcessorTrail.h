#pragma once

#include <map>
#include <string>
#include <vector>

namespace vantry {

// Recent processor readings per app (bundle path), oldest first; each is the
// summed cpuPct of the app's processes in one scan.
struct AppProcessorTrail {
    std::map<std::string, std::vector<double>> readings;

    friend bool operator==(const AppProcessorTrail&, const AppProcessorTrail&) = default;
};

}  // namespace vantry
