#pragma once

#include <string>

namespace vantry {

// How often the scheduled clean's background activity wakes while the app
// runs. The pace does not depend on the schedule: each wake asks whether a
// clean is due.
struct SmartPlungeActivityPlan {
    std::string identifier;
    double intervalSeconds = 0;
    double toleranceSeconds = 0;
    bool repeats = false;

    // "com.dunmarrow.vantry.smartplunge", every 1,800 s, 900 s tolerance, repeating.
    static SmartPlungeActivityPlan standard() { return {"com.dunmarrow.vantry.smartplunge", 1800, 900, true}; }

    friend bool operator==(const SmartPlungeActivityPlan&, const SmartPlungeActivityPlan&) = default;
};

}  // namespace vantry
