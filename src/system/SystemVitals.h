#pragma once

#include "base/Dates.h"
#include "platform/CommandRunner.h"
#include "platform/HostKernel.h"
#include "platform/NetworkInterfaces.h"
#include "platform/RepeatingFailure.h"
#include "platform/SMCClient.h"
#include "platform/VolumeCapacity.h"
#include "system/BatteryInfo.h"
#include "system/CPUSensor.h"
#include "system/SMC.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// One reading of the whole machine. GB figures are 10^9 bytes, memory's
// and the disk's alike; rates bytes per second.
struct VitalsSnapshot {
    std::string chip;  // processor brand; "" when unknown
    double ramGB = 0;
    std::string macOS;  // the operating system's name as people know it
    double uptime = 0;  // seconds since boot
    std::optional<Date> bootTime;
    std::int64_t coresLogical = 0;
    std::int64_t coresPerformance = 0;
    std::int64_t coresEfficiency = 0;
    std::optional<double> cpuPct;  // nothing on the first sample
    std::optional<double> load1;
    double memUsedPct = 0;
    int memPressurePct = 0;
    double swapGB = 0;
    double memUsedGB = 0;
    double memTotalGB = 0;
    double memCachedGB = 0;
    double memFreeGB = 0;
    double diskUsedPct = 0;  // df's Use%: used ÷ (used + available)
    double diskUsedGB = 0;   // df's used: blocks − free (the root reserve is neither)
    double diskFreeGB = 0;   // df's Avail
    double diskTotalGB = 0;
    double netUpBps = 0;
    double netDownBps = 0;
    std::string netLink;  // "Wi-Fi", "Ethernet", "Cellular" or ""
    std::optional<double> gpuPct;
    std::optional<int> gpuCores;
    std::optional<double> cpuTempC;
    // The processor sensors' own limit (hwmon's crit, else max), °C; nothing
    // where no sensor publishes one.
    std::optional<double> cpuTempLimitC;
    // Percent the thermal framework leaves, or the speed the processor runs at
    // while its throttle counters rise; nothing without either.
    std::optional<int> cpuSpeedLimit;
    bool cpuThrottled = false;         // held back by heat: a limit below 100, or throttling since the last turn
    std::optional<double> gpuTempC;
    std::optional<int> fanRPM;  // the fastest fan
    int fanCount = 0;
    std::optional<BatteryInfo> battery;
    Date sampledAt{};

    // Both strings "", every number 0, every optional absent, sampledAt now.
    static VitalsSnapshot empty(Date now = std::chrono::system_clock::now());

    friend bool operator==(const VitalsSnapshot&, const VitalsSnapshot&) = default;
};

// The newest 60 values of eight series, oldest first, for the sparklines.
struct VitalsHistory {
    static constexpr std::size_t kCapacity = 60;

    std::deque<double> cpu, gpu, memUsed, netUp, netDown, health, tempC, fanRPM;

    void record(const VitalsSnapshot& snapshot, int healthScore);
};

// Which readings a sample takes: a domain is read on the samples whose count
// is a multiple of its stride, and its last value is reused in between.
enum class VitalsDomain { core, thermal, throttle, battery, disk, link };

inline constexpr std::array kAllVitalsDomains{VitalsDomain::core,    VitalsDomain::thermal, VitalsDomain::throttle,
                                              VitalsDomain::battery, VitalsDomain::disk,    VitalsDomain::link};

int vitalsStride(VitalsDomain domain);
// The domains due on a tick, in case order.
std::vector<VitalsDomain> domainsDue(std::uint64_t tick);

// The start-up volume in decimal GB, counted as `df` counts it: used is what
// files take (total − free), available what an ordinary user may still write;
// the blocks kept for root are neither.
struct DiskReading {
    double used = 0;
    double total = 0;
    double available = 0;

    static DiskReading of(const VolumeCapacity& capacity);
    // The snapshot's disk figures: the total, the available space as free,
    // and used ÷ (used + available) as the percentage (0 when both are 0).
    void fill(VitalsSnapshot& snapshot) const;

    friend bool operator==(const DiskReading&, const DiskReading&) = default;
};

// The link's display name: nothing when unreachable, else Wi-Fi before
// Ethernet before cellular.
std::optional<std::string> linkKindName(const LinkEvidence& evidence);

// What the monitoring coordinator holds the sampler as.
class VitalsSampling {
public:
    virtual ~VitalsSampling() = default;
    virtual VitalsSnapshot sample() = 0;
    virtual DiskReading refreshDisk() = 0;
    // Reads the link's kind again now, for the samples after it too.
    virtual std::string refreshLink() = 0;
};

// Takes the vitals. Serialised: a sample and a disk refresh never overlap.
// Blocking; the coordinator calls it away from the main thread.
class SystemVitals final : public VitalsSampling {
public:
    // Where the readings come from; anything left empty is the machine's.
    struct Sources {
        std::string root;  // /proc, /sys, /etc and the start-up volume "/"
        std::function<std::unique_ptr<SMCConnection>()> openSMC;
        std::function<std::optional<BatteryInfo>()> readBattery;
        // The GPU's load and core count; Linux has neither (left empty).
        std::function<std::optional<double>()> gpuUtilization;
        std::function<std::optional<int>()> gpuCoreCount;
        std::function<Date()> clock;
        // The figures of the volume holding a path; statvfs when empty.
        std::function<std::optional<VolumeCapacity>(const std::string&)> volumeCapacity;
    };

    SystemVitals();
    explicit SystemVitals(Sources sources);

    VitalsSnapshot sample() override;
    DiskReading refreshDisk() override;
    std::string refreshLink() override;

    std::uint64_t tick() const;

private:
    struct Host {
        std::string chip;
        double ramGB = 0;
        std::string macOS;
        std::int64_t logical = 0, performance = 0, efficiency = 0;
    };
    struct Thermal {
        std::optional<double> cpuTempC;
        std::optional<double> cpuTempLimitC;
        std::optional<double> gpuTempC;
        std::optional<int> fanRPM;
        std::optional<double> gpuPct;
    };
    // Upload and download rates from the counters of the wired and Wi-Fi
    // interfaces (loopback, bridges and tunnels left out), each interface
    // against its own previous counters.
    struct Throughput {
        std::map<std::string, std::pair<std::uint64_t, std::uint64_t>> previous;  // name -> (up, down)
        std::optional<Date> prevTime;
        std::pair<double, double> sample(const std::vector<InterfaceCounters>& counters, Date now);
    };

    // A kernel file every sample reads. The machine's is kept open and read
    // again in place; a recorded tree's is read afresh, since a test may
    // replace the file between samples.
    class SampleFile {
    public:
        SampleFile(std::string_view root, std::string_view path);
        std::optional<std::string_view> read();

    private:
        std::string path_;
        std::unique_ptr<KernelFileReader> held_;
        std::string copy_;
    };

    Date now() const;
    DiskReading readDisk();
    void readLink();
    Thermal readThermal();
    std::optional<double> readTemperatureDomain(SMC::TempDomain& domain);
    struct Throttle {
        std::optional<int> limit;
        bool throttled = false;
    };
    Throttle readThrottle();

    mutable std::mutex serial_;
    Sources sources_;
    // /proc/stat is read once a sample: the boot time and the processor
    // ticks both come from that text.
    SampleFile statFile_;
    SampleFile loadFile_;
    SampleFile memoryFile_;
    SampleFile interfacesFile_;
    std::optional<CpuLoadTicks> sampledTicks_;
    CPUSensor cpu_;
    Throughput net_;
    SMC smc_;
    std::optional<Host> host_;
    std::optional<std::optional<int>> gpuCoresCached_;
    std::optional<int> fanCountCached_;
    // The sensors' limit, read on thermal turns until one is published.
    std::optional<double> cpuTempLimit_;
    std::uint64_t tick_ = 0;
    Throttle lastThrottle_;
    std::optional<std::int64_t> throttleEvents_;
    Thermal lastThermal_;
    std::optional<BatteryInfo> lastBattery_;
    DiskReading lastDisk_;
    RepeatingFailure throughputFailures_;
    std::string lastLink_;
};

}  // namespace vantry
