#include "system/SystemVitals.h"
#include "base/ByteUnits.h"
#include "platform/Hwmon.h"
#include "base/Text.h"

#include "platform/HostKernel.h"
#include "platform/Log.h"
#include "platform/MemoryCounters.h"
#include "platform/SystemRoot.h"
#include "platform/VolumeCapacity.h"
#include "system/HostFacts.h"
#include "system/ThermalCaps.h"

#include <algorithm>
#include <cmath>
#include <future>

namespace vantry {

namespace {

void append(std::deque<double>& series, double value) {
    series.push_back(value);
    while (series.size() > VitalsHistory::kCapacity) series.pop_front();
}

// Wired and Wi-Fi interfaces: the classic and the predictable Linux names.
bool countsTowardThroughput(std::string_view name) {
    return name.starts_with("en") || name.starts_with("eth") || name.starts_with("wl");
}


}  // namespace

VitalsSnapshot VitalsSnapshot::empty(Date now) {
    VitalsSnapshot snapshot;
    snapshot.sampledAt = now;
    return snapshot;
}

void VitalsHistory::record(const VitalsSnapshot& snapshot, int healthScore) {
    append(cpu, snapshot.cpuPct.value_or(0));
    append(gpu, snapshot.gpuPct.value_or(0));
    append(memUsed, snapshot.memUsedPct);
    append(netUp, snapshot.netUpBps);
    append(netDown, snapshot.netDownBps);
    append(health, healthScore);
    if (snapshot.cpuTempC) append(tempC, *snapshot.cpuTempC);
    if (snapshot.fanRPM) append(fanRPM, *snapshot.fanRPM);
}

int vitalsStride(VitalsDomain domain) {
    switch (domain) {
        case VitalsDomain::core: return 1;
        case VitalsDomain::thermal: return 2;
        case VitalsDomain::throttle: return 30;
        case VitalsDomain::battery: return 15;
        case VitalsDomain::disk: return 15;
        case VitalsDomain::link: return 15;
    }
    return 1;
}

std::vector<VitalsDomain> domainsDue(std::uint64_t tick) {
    std::vector<VitalsDomain> due;
    for (auto domain : kAllVitalsDomains)
        if (tick % static_cast<std::uint64_t>(vitalsStride(domain)) == 0) due.push_back(domain);
    return due;
}

std::optional<std::string> linkKindName(const LinkEvidence& evidence) {
    if (!evidence.reachable) return std::nullopt;
    if (evidence.wifi) return "Wi-Fi";
    if (evidence.wired) return "Ethernet";
    if (evidence.cellular) return "Cellular";
    return std::nullopt;
}

std::pair<double, double> SystemVitals::Throughput::sample(const std::vector<InterfaceCounters>& counters, Date now) {
    // An interface missing from either reading (a failed or partial read, one
    // that came or went) adds nothing, so its whole counter never shows up as
    // a burst.
    std::uint64_t up = 0;
    std::uint64_t down = 0;
    std::map<std::string, std::pair<std::uint64_t, std::uint64_t>> current;
    for (const auto& entry : counters) {
        if (!countsTowardThroughput(entry.name)) continue;
        current[entry.name] = {entry.outBytes, entry.inBytes};
        auto before = previous.find(entry.name);
        if (before == previous.end()) continue;
        if (entry.outBytes >= before->second.first) up += entry.outBytes - before->second.first;
        if (entry.inBytes >= before->second.second) down += entry.inBytes - before->second.second;
    }
    std::pair<double, double> rates{0, 0};
    if (prevTime) {
        double seconds = std::chrono::duration<double>(now - *prevTime).count();
        if (seconds > 0) rates = {static_cast<double>(up) / seconds, static_cast<double>(down) / seconds};
    }
    previous = std::move(current);
    prevTime = now;
    return rates;
}

SystemVitals::SystemVitals() : SystemVitals(Sources{}) {}

SystemVitals::SampleFile::SampleFile(std::string_view root, std::string_view path) : path_(underRoot(root, path)) {
    if (root.empty() || root == "/") held_ = std::make_unique<KernelFileReader>(path_);
}

std::optional<std::string_view> SystemVitals::SampleFile::read() {
    if (held_) return held_->read();
    auto text = readKernelFile(path_);
    if (!text) return std::nullopt;
    copy_ = std::move(*text);
    return std::string_view(copy_);
}

SystemVitals::SystemVitals(Sources sources)
    : sources_(std::move(sources)),
      statFile_(sources_.root, "/proc/stat"),
      loadFile_(sources_.root, "/proc/loadavg"),
      memoryFile_(sources_.root, "/proc/meminfo"),
      interfacesFile_(sources_.root, "/proc/net/dev"),
      cpu_([this] { return sampledTicks_; }),
      smc_(sources_.openSMC ? sources_.openSMC() : openSMC(sources_.root)) {
    if (!sources_.readBattery) {
        sources_.readBattery = [root = sources_.root] { return BatteryInfo::read(root, BatteryHealthMirror::shared()); };
    }
}

Date SystemVitals::now() const { return sources_.clock ? sources_.clock() : std::chrono::system_clock::now(); }

std::uint64_t SystemVitals::tick() const {
    std::lock_guard guard(serial_);
    return tick_;
}

DiskReading DiskReading::of(const VolumeCapacity& capacity) {
    if (capacity.totalBytes == 0) return {};
    return {static_cast<double>(capacity.usedBytes()) / 1e9, static_cast<double>(capacity.totalBytes) / 1e9,
            static_cast<double>(capacity.availableBytes) / 1e9};
}

void DiskReading::fill(VitalsSnapshot& snapshot) const {
    snapshot.diskTotalGB = total;
    snapshot.diskUsedGB = std::max(used, 0.0);
    snapshot.diskFreeGB = std::max(available, 0.0);
    double counted = used + available;
    snapshot.diskUsedPct = counted > 0 ? used / counted * 100.0 : 0;
}

DiskReading SystemVitals::readDisk() {
    // The disk a person's files are on, as Explore takes it: the home's;
    // the root's when no home can be read there.
    const auto read = [this](const std::string& path) {
        return sources_.volumeCapacity ? sources_.volumeCapacity(path) : readVolumeCapacity(path);
    };
    auto capacity = read(underRoot(sources_.root, homeFolder()));
    if (!capacity) capacity = read(underRoot(sources_.root, "/"));
    return capacity ? DiskReading::of(*capacity) : DiskReading{};
}

DiskReading SystemVitals::refreshDisk() {
    std::lock_guard guard(serial_);
    lastDisk_ = readDisk();
    return lastDisk_;
}

std::string SystemVitals::refreshLink() {
    std::lock_guard guard(serial_);
    readLink();
    return lastLink_;
}

void SystemVitals::readLink() { lastLink_ = linkKindName(readLinkEvidence(sources_.root)).value_or(""); }

std::optional<double> SystemVitals::readTemperatureDomain(SMC::TempDomain& domain) {
    auto reading = smc_.readGroup(domain.active.empty() ? domain.all : domain.active);
    if (!reading) {
        // Try every key again on the next turn.
        domain.active.clear();
        return std::nullopt;
    }
    if (domain.active.empty()) domain.active = reading->second;
    return reading->first;
}

SystemVitals::Thermal SystemVitals::readThermal() {
    Thermal thermal;
    smc_.classify();
    thermal.cpuTempC = readTemperatureDomain(smc_.cpuTemps);
    if (!cpuTempLimit_) cpuTempLimit_ = processorTemperatureLimit(sources_.root);
    thermal.cpuTempLimitC = cpuTempLimit_;
    thermal.gpuTempC = readTemperatureDomain(smc_.gpuTemps);
    std::optional<long> fastest;
    for (const auto& key : SMC::fanKeys(smc_.fanCount())) {
        if (!smc_.opened()) break;
        auto value = smc_.readKey(key);
        if (!value) continue;
        auto speed = SMC::decode(value->bytes, value->type);
        if (!speed || *speed < 0) continue;
        long rounded = std::lround(*speed);
        if (!fastest || rounded > *fastest) fastest = rounded;
    }
    if (fastest) thermal.fanRPM = static_cast<int>(*fastest);
    if (sources_.gpuUtilization) thermal.gpuPct = sources_.gpuUtilization();
    return thermal;
}

SystemVitals::Throttle SystemVitals::readThrottle() {
    Throttle throttle;
    throttle.limit = ThermalCaps::speedLimit(sources_.root);
    auto events = ThermalCaps::throttleEvents(sources_.root);
    const std::optional<std::int64_t> now = events ? *events : std::nullopt;
    // A counter that rose since the last turn: the processor was held back meanwhile.
    const bool rose = now && throttleEvents_ && *now > *throttleEvents_;
    throttleEvents_ = now;
    // The kernel throttles without a cooling device's say: while its counters
    // rise, the speed the processor runs at is the limit.
    if (rose) {
        if (auto speed = ThermalCaps::throttledSpeed(sources_.root))
            throttle.limit = throttle.limit ? std::min(*throttle.limit, *speed) : *speed;
    }
    throttle.throttled = (throttle.limit && *throttle.limit < 100) || rose;
    return throttle;
}

VitalsSnapshot SystemVitals::sample() {
    std::lock_guard guard(serial_);
    const auto& root = sources_.root;
    auto due = domainsDue(tick_);
    ++tick_;
    auto isDue = [&](VitalsDomain domain) { return std::find(due.begin(), due.end(), domain) != due.end(); };

    auto snapshot = VitalsSnapshot::empty(now());

    if (!host_) {
        Host host;
        host.chip = sysctlString("machdep.cpu.brand_string", root).value_or("");
        host.ramGB = static_cast<double>(sysctlInteger("hw.memsize", root).value_or(0)) / kBytesPerGB;
        host.macOS = osVersionText(root);
        auto cores = coreCounts(root);
        host.logical = cores.logical;
        host.performance = cores.performance;
        host.efficiency = cores.efficiency;
        host_ = host;
    }
    snapshot.chip = host_->chip;
    snapshot.ramGB = host_->ramGB;
    snapshot.macOS = host_->macOS;
    snapshot.coresLogical = host_->logical;
    snapshot.coresPerformance = host_->performance;
    snapshot.coresEfficiency = host_->efficiency;

    const auto statText = statFile_.read();
    snapshot.bootTime = statText ? bootTimeOfStat(*statText) : std::nullopt;
    snapshot.uptime = uptimeSeconds(snapshot.bootTime, root, snapshot.sampledAt);

    sampledTicks_ = statText ? parseCpuLoadTicks(*statText) : std::nullopt;
    snapshot.cpuPct = cpu_.sample();
    const auto loadText = loadFile_.read();
    const auto load = loadText ? parseLoadAverages(*loadText) : std::nullopt;
    snapshot.load1 = load ? std::optional(load->one) : std::nullopt;

    const auto memoryText = memoryFile_.read();
    const auto memory = memoryText ? parseMemoryCounters(*memoryText) : MemoryCounters{};
    snapshot.memTotalGB = memory.total;
    snapshot.memFreeGB = memory.free;
    snapshot.memCachedGB = memory.cached;
    snapshot.swapGB = memory.swapUsed;
    // Linux's free figure (MemAvailable) already counts the reclaimable cache,
    // so what is used is everything that is not available.
    snapshot.memUsedGB = std::max(memory.total - memory.free, 0.0);
    if (memory.total > 0) {
        snapshot.memUsedPct = snapshot.memUsedGB / memory.total * 100.0;
        snapshot.memPressurePct = static_cast<int>(std::clamp(memory.compressed / memory.total * 100.0, 0.0, 100.0));
    }

    if (isDue(VitalsDomain::disk)) lastDisk_ = readDisk();
    lastDisk_.fill(snapshot);

    const auto interfacesText = interfacesFile_.read();
    const auto counters = interfacesText ? parseInterfaceCounters(*interfacesText) : std::vector<InterfaceCounters>{};
    // A counters file that cannot be read is logged once, not every tick.
    if (counters.empty()) {
        static const Log network("network");
        if (throughputFailures_.shouldLog("unreadable"))
            network.error("/proc/net/dev did not answer; throughput is unavailable");
    } else {
        throughputFailures_.recovered();
    }
    auto [up, down] = net_.sample(counters, snapshot.sampledAt);
    snapshot.netUpBps = up;
    snapshot.netDownBps = down;

    if (isDue(VitalsDomain::link)) readLink();
    snapshot.netLink = lastLink_;

    if (isDue(VitalsDomain::thermal)) lastThermal_ = readThermal();
    if (isDue(VitalsDomain::throttle)) lastThrottle_ = readThrottle();
    snapshot.cpuSpeedLimit = lastThrottle_.limit;
    snapshot.cpuThrottled = lastThrottle_.throttled;
    snapshot.cpuTempC = lastThermal_.cpuTempC;
    snapshot.cpuTempLimitC = lastThermal_.cpuTempLimitC;
    snapshot.gpuTempC = lastThermal_.gpuTempC;
    snapshot.fanRPM = lastThermal_.fanRPM;
    snapshot.gpuPct = lastThermal_.gpuPct;

    if (!gpuCoresCached_) {
        std::optional<int> cores;
        if (sources_.gpuCoreCount) {
            // Slow (a tool run); asked once, on a thread of its own.
            cores = std::async(std::launch::async, sources_.gpuCoreCount).get();
        }
        gpuCoresCached_ = cores;
    }
    snapshot.gpuCores = *gpuCoresCached_;

    if (!fanCountCached_) fanCountCached_ = smc_.fanCount();
    snapshot.fanCount = *fanCountCached_;

    if (isDue(VitalsDomain::battery)) lastBattery_ = sources_.readBattery();
    snapshot.battery = lastBattery_;

    snapshot.sampledAt = now();
    return snapshot;
}

}  // namespace vantry
