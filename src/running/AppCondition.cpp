#include "running/AppCondition.h"

namespace vantry {

AppCondition AppCondition::decide(const RunningApp& app, const AppBentoEvidence& evidence, Date now) {
    using Kind = AppCondition::Kind;
    if (!app.pause.paused.empty()) return {Kind::quiet, {}, 0};
    if (auto claim = evidence.awake.find(app.bundlePath); claim != evidence.awake.end() && claim->second.held >= 7200) {
        return {Kind::keepingAwake, claim->second.since, claim->second.held};
    }
    if (app.lastUsed && evidence.installedGB > 0 && app.residentGB / evidence.installedGB >= 0.085) {
        return {Kind::forgotten, *app.lastUsed, 0};
    }
    if (evidence.playing.contains(app.bundlePath)) return {Kind::playing, {}, 0};
    if (app.lastInFront && now - *app.lastInFront <= std::chrono::seconds(300)) return {Kind::inUse, {}, 0};
    if (app.cpuSampled && app.cpuPct >= 1.0) return {Kind::working, {}, 0};
    return {Kind::quiet, {}, 0};
}

}  // namespace vantry
