#include "files/ReportThrottle.h"

#include <chrono>

namespace vantry {

double uptimeSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace vantry
