#pragma once

#include "base/Dates.h"

#include <chrono>

namespace vantry::test {

// The running tests' fixed clock.
inline const Date kRunningNow = std::chrono::system_clock::from_time_t(1'700'000'000);

}  // namespace vantry::test
