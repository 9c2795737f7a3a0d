#include "monitoring/services/AppActivationTracker.h"

#include "model/AppBundlePaths.h"
#include "platform/Log.h"
#include "platform/PreferenceDomain.h"
#include "processes/AppActivationLog.h"
#include "processes/services/ProcessState.h"

namespace vantry {

AppActivationTracker::AppActivationTracker(ProcessState& state, PreferenceDomain& defaults,
                                           std::function<std::chrono::system_clock::time_point()> clock)
    : state_(state),
      defaults_(defaults),
      clock_(clock ? std::move(clock) : [] { return std::chrono::system_clock::now(); }) {}

void AppActivationTracker::start(const std::optional<std::string>& frontmost) {
    state_.setActivation(AppActivationLog::load(defaults_));
    if (frontmost) noteFrontmost(*frontmost);
}

void AppActivationTracker::noteFrontmost(const std::string& bundlePath) {
    if (state_.activation().frontmost == bundlePath) return;
    AppActivationLog log = state_.activation();
    log.note(bundlePath, clock_());
    state_.setActivation(log);
    log.save(defaults_);
    static const Log processLog("process");
    processLog.debug("frontmost is now {}", bundlePath);
}

void AppActivationTracker::noteFront(const std::optional<std::string>& bundlePath) {
    if (bundlePath) return noteFrontmost(*bundlePath);
    if (!state_.activation().frontmost) return;
    AppActivationLog log = state_.activation();
    log.noteNoAppInFront(clock_());
    state_.setActivation(log);
    log.save(defaults_);
    static const Log processLog("process");
    processLog.debug("no app is in front now");
}

std::optional<std::string> AppActivationTracker::appOfPid(const ProcessSnapshot& snapshot, std::int32_t pid,
                                                          const ProcessAppLookup& desktopApp) {
    const TrackedProcess* process = snapshot.process(pid);
    if (!process) return std::nullopt;
    if (auto bundle = owningAppBundlePath(process->executablePath, {})) return bundle;
    if (desktopApp) {
        if (auto app = desktopApp(*process)) return app->bundlePath;
    }
    return std::nullopt;
}

}  // namespace vantry
