#include "processes/TrackedProcess.h"

#include "processes/HashMix.h"

namespace vantry {

std::string lastPathComponent(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string TrackedProcess::displayName() const {
    if (!executablePath.empty()) {
        std::string last = lastPathComponent(executablePath);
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

}  // namespace vantry

namespace {

std::size_t hashDate(const vantry::Date& date) {
    return std::hash<long long>()(static_cast<long long>(date.time_since_epoch().count()));
}

}  // namespace

std::size_t std::hash<vantry::TrackedProcess>::operator()(const vantry::TrackedProcess& p) const noexcept {
    using vantry::detail::hashMix;
    std::size_t seed = 0;
    hashMix(seed, p.pid);
    hashMix(seed, p.ppid);
    hashMix(seed, p.uid);
    hashMix(seed, p.comm);
    hashMix(seed, p.executablePath);
    hashMix(seed, p.args);
    hashMix(seed, p.cwd);
    hashMix(seed, p.footprintGB);
    hashMix(seed, p.residentGB);
    hashMix(seed, p.cpuPct);
    hashMix(seed, p.cpuSampled);
    hashMix(seed, p.idleSeconds);
    hashMix(seed, p.spawnerChain);
    hashMix(seed, p.spawner);
    hashMix(seed, p.project);
    hashMix(seed, p.verdict);
    hashMix(seed, hashDate(p.firstSeen));
    hashMix(seed, p.wakeupsPerSec);
    hashMix(seed, p.pageinBytesPerSec);
    hashMix(seed, p.apiKeyEnv);
    hashMix(seed, p.signer);
    hashMix(seed, p.agent);
    hashMix(seed, p.translated);
    hashMix(seed, p.startedAt.has_value());
    if (p.startedAt) hashMix(seed, hashDate(*p.startedAt));
    hashMix(seed, p.startTime);
    return seed;
}
