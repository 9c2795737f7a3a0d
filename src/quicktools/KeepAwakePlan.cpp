#include "quicktools/KeepAwakePlan.h"

#include <algorithm>

namespace vantry {

KeepAwakePlan KeepAwakePlan::make(const AwakeConfig& config, Date now, const icu::Calendar& calendar, pid_t appPid,
                                  bool portal) {
    KeepAwakePlan plan;
    switch (config.duration) {
        case AwakeDuration::indefinite: break;
        case AwakeDuration::hour: plan.until = now + std::chrono::seconds(3600); break;
        case AwakeDuration::restOfDay: plan.until = restOfDayEnd(now, calendar); break;
    }
    std::vector<std::string> child;
    if (plan.until) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(*plan.until - now).count();
        child = {"sleep", std::to_string(std::max<long long>(1, seconds))};
    } else {
        child = {"tail", "--pid=" + std::to_string(appPid), "-f", "/dev/null"};
    }
    if (portal) {
        plan.portalFlags = kSuspend | (config.display ? kIdle : 0U);
        plan.program = child.front();
        plan.arguments.assign(child.begin() + 1, child.end());
        return plan;
    }
    plan.program = "systemd-inhibit";
    plan.arguments = {"--what=idle:sleep", "--who=Vantry", "--why=Keep Awake", "--mode=block"};
    plan.arguments.insert(plan.arguments.end(), child.begin(), child.end());
    return plan;
}

}  // namespace vantry
