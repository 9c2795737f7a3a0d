#pragma once

#include "feedback/Breadcrumb.h"
#include "model/SystemPressure.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantry {

// One main-thread hang: how long the main thread did not answer, how it
// ended, and what the app and the machine were doing.
struct HangReport {
    // One-byte raw values, as the hang marker stores them.
    enum class Outcome : std::uint8_t { recovered = 1, fatal = 2 };

    std::uint64_t stallNanos = 0;
    Outcome outcome = Outcome::recovered;
    std::string appVersion;
    std::vector<Breadcrumb> breadcrumbs;  // at most 32, oldest first
    SystemPressure pressure;

    friend bool operator==(const HangReport&, const HangReport&) = default;
};

}  // namespace vantry
