#include "running/services/RunningAppsReading.h"

#include "model/services/MemoryState.h"
#include "platform/DesktopApplications.h"
#include "platform/ProcessTable.h"
#include "processes/DesktopAppInventory.h"
#include "processes/services/ProcessState.h"
#include "running/RunningAppsPass.h"

#include <unistd.h>

#include <map>
#include <memory>

namespace vantry {

const ProcessAppLookup& sharedDesktopAppLookup() {
    static const ProcessAppLookup lookup = [] {
        static const DesktopApplications applications(DesktopApplications::Folders::current().withPackageExports());
        auto match = desktopAppLookup(ProcessTable::system(), applications, DesktopAppSources::current().searchPath);
        auto remembered = std::make_shared<std::map<ProcessToken, std::optional<ProcessApp>>>();
        return ProcessAppLookup([match, remembered](const TrackedProcess& process) -> std::optional<ProcessApp> {
            const ProcessToken token = process.token();
            if (!token.identified()) return match(process);
            if (auto found = remembered->find(token); found != remembered->end()) return found->second;
            if (remembered->size() >= 4096) remembered->clear();
            return remembered->emplace(token, match(process)).first->second;
        });
    }();
    return lookup;
}

std::vector<RunningApp> runningApps(const ProcessState& state, Date now, const ProcessAppLookup& desktopApp) {
    const AppActivationLog& activation = state.activation();
    return groupRunningApps(state.snapshot(), state.suspendedPids(), activation.lastInFront, activation.frontmost, {},
                            now, static_cast<std::int32_t>(::getpid()), desktopApp);
}

AppBentoEvidence appBentoEvidence(const ProcessState& process, const MemoryState& memory,
                                  const std::vector<RunningApp>& apps,
                                  const std::optional<std::vector<SleepAssertions::Holder>>& sleepHolders,
                                  const std::optional<std::vector<AwakeHour>>& awake, Date now) {
    AppBentoEvidence evidence;
    evidence.awake = awakeClaims(apps, sleepHolders, now);
    evidence.awakeHours = awakeHours(awake);
    evidence.playing = playingApps(apps, process.audioPids());
    evidence.processorTrail = process.processorTrail().readings;
    evidence.installedGB = memory.snapshot().totalGB;
    return evidence;
}

}  // namespace vantry
