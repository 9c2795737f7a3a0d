#include "processes/TrackedProcess.h"

#include "model/Hashing.h"

#include <unistd.h>

namespace vantry {

namespace {

// What follows the last "/": empty for a path that ends in one.
std::string finalComponent(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string TrackedProcess::displayName() const {
    if (!executablePath.empty()) {
        std::string last = finalComponent(executablePath);
        if (!last.empty()) return last;
    }
    return comm;
}

std::optional<std::string> TrackedProcess::pauseNote() const {
    if (executablePath.find(".app/Contents/") != std::string::npos ||
        executablePath.find(".app.bundle/Contents/") != std::string::npos) {
        return std::string("Its window freezes until you resume it.");
    }
    return std::nullopt;
}

bool isUserPausable(const TrackedProcess& process, std::uint32_t userID) {
    constexpr std::int32_t kKernelThreadParent = 2;  // kthreadd
    // Asked of every process at every scan; the app's own id never changes.
    static const auto ownPid = static_cast<std::int32_t>(::getpid());
    if (process.pid < 2 || process.pid == ownPid) return false;
    if (process.kernelThread || process.ppid == kKernelThreadParent) return false;
    if (process.zombie || process.startTime == 0) return false;
    return process.uid == userID && process.spawner.kind != SpawnerKind::daemon &&
           process.spawner.kind != SpawnerKind::tool && !process.sessionPart && !process.unitManaged;
}

std::vector<std::int32_t> offeredPids(const std::vector<TrackedProcess>& group, std::uint32_t userID) {
    std::vector<std::int32_t> offered;
    for (const auto& process : group) {
        if (process.sessionPart) return {};
        if (isUserPausable(process, userID)) offered.push_back(process.pid);
    }
    return offered;
}

}  // namespace vantry

namespace {

std::size_t hashDate(const vantry::Date& date) {
    return std::hash<long long>()(static_cast<long long>(date.time_since_epoch().count()));
}

}  // namespace

std::size_t std::hash<vantry::TrackedProcess>::operator()(const vantry::TrackedProcess& p) const noexcept {
        std::size_t seed = 0;
    vantry::hashCombine(seed, p.pid);
    vantry::hashCombine(seed, p.ppid);
    vantry::hashCombine(seed, p.uid);
    vantry::hashCombine(seed, p.comm);
    vantry::hashCombine(seed, p.executablePath);
    vantry::hashCombine(seed, p.args);
    vantry::hashCombine(seed, p.cwd);
    vantry::hashCombine(seed, p.footprintGB);
    vantry::hashCombine(seed, p.residentGB);
    vantry::hashCombine(seed, p.cpuPct);
    vantry::hashCombine(seed, p.cpuSampled);
    vantry::hashCombine(seed, p.zombie);
    vantry::hashCombine(seed, p.idleSeconds);
    vantry::hashCombine(seed, p.spawnerChain.size());
    for (const auto& item : p.spawnerChain) vantry::hashCombine(seed, item);
    vantry::hashCombine(seed, p.spawner);
    vantry::hashCombine(seed, p.project);
    vantry::hashCombine(seed, p.verdict);
    vantry::hashCombine(seed, hashDate(p.firstSeen));
    vantry::hashCombine(seed, p.wakeupsPerSec);
    vantry::hashCombine(seed, p.pageinBytesPerSec);
    vantry::hashCombine(seed, p.apiKeyEnv.size());
    for (const auto& item : p.apiKeyEnv) vantry::hashCombine(seed, item);
    vantry::hashCombine(seed, p.signer);
    vantry::hashCombine(seed, p.agent);
    vantry::hashCombine(seed, p.translated);
    vantry::hashCombine(seed, p.startedAt.has_value());
    if (p.startedAt) vantry::hashCombine(seed, hashDate(*p.startedAt));
    vantry::hashCombine(seed, p.startTime);
    vantry::hashCombine(seed, p.sessionPart);
    vantry::hashCombine(seed, p.kernelThread);
    vantry::hashCombine(seed, p.unitManaged);
    return seed;
}
