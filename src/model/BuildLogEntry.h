#pragma once

#include "model/UUID.h"

#include <string>

namespace vantry {

enum class BuildLogTone { sensing, active, done };

// One line of the build-aware cleaning log (identity: id).
struct BuildLogEntry {
    UUID id = UUID::random();
    std::string time;  // the time of day as shown
    std::string title;
    std::string detail;
    BuildLogTone tone = BuildLogTone::sensing;
};

}  // namespace vantry
