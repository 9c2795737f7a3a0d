#pragma once

#include <string>

namespace vantry {

// When free memory runs out at the present rate: minutes × dropPerMin is the
// free memory still to go.
struct Prediction {
    double minutes = 0;
    double dropPerMin = 0;  // gigabytes of free memory lost per minute

    friend bool operator==(const Prediction&, const Prediction&) = default;
};

// "under a minute" below 1, else "about N min" (N rounded, halves away from zero).
std::string approximateMinutesText(double minutes);

}  // namespace vantry
