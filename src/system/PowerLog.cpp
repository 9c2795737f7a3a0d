/*
 * Decides which assertion types keep the machine awake, by exact, case-sensitive match, and shares
 * one static empty reading whose missing oldest date marks a log that could not be read.
 */
#include "system/PowerLog.h"

#include <algorithm>
#include <array>

namespace vantry {

namespace {

constexpr std::array kAssertionKinds{"PreventUserIdleSystemSleep", "PreventSystemSleep", "NoIdleSleepAssertion",
                                     "InternalPreventSleep"};

}  // namespace

bool preventsSystemSleep(std::string_view assertionType) {
    return std::find(kAssertionKinds.begin(), kAssertionKinds.end(), assertionType) != kAssertionKinds.end();
}

const PowerLogReading& PowerLogReading::empty() {
    static const PowerLogReading reading;
    return reading;
}

}  // namespace vantry
