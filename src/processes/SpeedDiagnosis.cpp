#include "processes/SpeedDiagnosis.h"

#include <sys/stat.h>

namespace vantry {

namespace {

constexpr double kEnoughShare = 0.085;
constexpr double kBusyTranslatedPct = 1.0;

bool holdsEnough(const SpeedActor& actor, double installedGB) {
    return installedGB > 0 && actor.residentGB / installedGB >= kEnoughShare;
}

std::vector<const SpeedActor*> frontThenOthers(const SpeedEvidence& evidence) {
    std::vector<const SpeedActor*> candidates;
    if (evidence.front) candidates.push_back(&*evidence.front);
    for (const auto& other : evidence.others) candidates.push_back(&other);
    return candidates;
}

}  // namespace

std::string systemJobTitle(SystemJobKind kind) {
    switch (kind) {
        case SystemJobKind::photos: return "Photos";
        case SystemJobKind::spotlight: return "Desktop search";
        case SystemJobKind::backup: return "Your backup tool";
    }
    return {};
}

std::string systemJobActivity(SystemJobKind kind) {
    switch (kind) {
        case SystemJobKind::photos: return "sorting your library";
        case SystemJobKind::spotlight: return "searching your files";
        case SystemJobKind::backup: return "backing up this computer";
    }
    return {};
}

std::optional<SpeedSubject> SpeedSubject::diagnose(const SpeedEvidence& evidence) {
    const bool tight = isElevated(evidence.pressure) || evidence.swapGB > 0;

    if (tight && evidence.front) {
        const SpeedActor* holder = nullptr;
        for (const auto& other : evidence.others) {
            if (other.state.kind != WorkingState::Kind::idle || !holdsEnough(other, evidence.installedGB)) continue;
            if (!holder || other.residentGB > holder->residentGB) holder = &other;
        }
        if (holder) return SpeedSubject{Contention{*holder, *evidence.front}};
    }
    if (evidence.systemJob) return SpeedSubject{SystemJob{*evidence.systemJob}};
    // Named before pressure: a busy core is a cause the user can see and end.
    if (evidence.busy) return SpeedSubject{Busy{*evidence.busy}};
    if (tight) {
        const SpeedActor* largest = nullptr;
        for (const SpeedActor* candidate : frontThenOthers(evidence)) {
            if (!holdsEnough(*candidate, evidence.installedGB)) continue;
            if (!largest || candidate->residentGB > largest->residentGB) largest = candidate;
        }
        return SpeedSubject{Pressure{largest ? std::optional<SpeedActor>(*largest) : std::nullopt, evidence.pressure}};
    }
    const SpeedActor* busiest = nullptr;
    for (const SpeedActor* candidate : frontThenOthers(evidence)) {
        if (!candidate->translated || !(candidate->cpuPct >= kBusyTranslatedPct)) continue;
        if (!busiest || candidate->cpuPct > busiest->cpuPct) busiest = candidate;
    }
    if (busiest) return SpeedSubject{Translated{*busiest}};
    return std::nullopt;
}

std::optional<double> pageinsPerSecond(const ProcessSnapshot* latest, const std::optional<std::string>& bundlePath,
                                       std::size_t pageSize) {
    if (!bundlePath || !latest) return std::nullopt;
    double total = 0;
    bool any = false;
    for (const auto& process : latest->processes()) {
        if (!process.executablePath.starts_with(*bundlePath) || !process.pageinBytesPerSec) continue;
        total += *process.pageinBytesPerSec;
        any = true;
    }
    if (!any || pageSize == 0) return std::nullopt;
    return total / static_cast<double>(pageSize);
}

SpeedReading makeSpeedReading(const Snapshot& memory, MemoryPressureLevel kernelPressure,
                              std::optional<double> pageinsPerSecond) {
    SpeedReading reading;
    if (memory.totalGB > 0) reading.freeGB = memory.freeGB;
    reading.pressure = kernelPressure == MemoryPressureLevel::unknown ? memory.pressureLevel : kernelPressure;
    reading.pageinsPerSecond = pageinsPerSecond;
    return reading;
}

bool isRealDirectory(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace vantry
