#pragma once

#include "base/Dates.h"
#include "model/EndedProcess.h"
#include "model/UUID.h"

#include <string>
#include <vector>

namespace vantry {

// One sweep the autopilot made today (identity: id).
struct AutopilotSweep {
    UUID id = UUID::random();
    Date time{};
    std::string label;  // what was swept
    double gb = 0;      // memory or space freed
    std::vector<EndedProcess> ended;  // each process the sweep ended
};

}  // namespace vantry
