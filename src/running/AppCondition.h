#pragma once

#include "base/Dates.h"
#include "running/RunningApp.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// What the board knows around the running apps, by bundle path.
struct AppBentoEvidence {
    struct AwakeClaim {
        Date since;
        double held = 0;  // seconds
        friend bool operator==(const AwakeClaim&, const AwakeClaim&) = default;
    };
    std::map<std::string, AwakeClaim> awake;
    std::map<std::string, std::vector<double>> awakeHours;
    std::set<std::string> playing;
    std::map<std::string, std::vector<double>> processorTrail;
    double installedGB = 0;  // what divides by it is skipped while it is 0 or less

    friend bool operator==(const AppBentoEvidence&, const AppBentoEvidence&) = default;
};

// One plain condition per running app.
struct AppCondition {
    enum class Kind { forgotten, keepingAwake, playing, inUse, working, quiet };
    Kind kind = Kind::quiet;
    Date since{};       // forgotten: last in front; keepingAwake: when the claim began
    double held = 0;    // keepingAwake: seconds held

    // Forgotten or keeping the Mac awake: the app runs without the user.
    bool needsAttention() const { return kind == Kind::forgotten || kind == Kind::keepingAwake; }

    // The first rule that holds: paused -> quiet; an awake claim of 7200 s or
    // more -> keepingAwake; last used and at least 8.5 % of the installed
    // memory -> forgotten; playing sound; in front within 300 s -> inUse;
    // a sampled 1 % of processor or more -> working; else quiet.
    static AppCondition decide(const RunningApp& app, const AppBentoEvidence& evidence, Date now);

    friend bool operator==(const AppCondition&, const AppCondition&) = default;
};

}  // namespace vantry
