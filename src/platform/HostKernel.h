#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// Readers of the kernel's own facts under /proc and /sys. Each takes the root
// folder the tree hangs from: "" (or "/") on the machine, a recorded tree in
// tests. None caches anything and none fails loudly: an unreadable fact is
// absent.

// The machine-wide processor tick counters of /proc/stat's "cpu" line, folded
// into the four counts the load sensor works with. Linux keeps more states:
// irq, softirq and steal are busy time spent by the system, and iowait is idle.
struct CpuLoadTicks {
    std::uint64_t user = 0;
    std::uint64_t system = 0;
    std::uint64_t idle = 0;
    std::uint64_t nice = 0;
    friend bool operator==(const CpuLoadTicks&, const CpuLoadTicks&) = default;
};
std::optional<CpuLoadTicks> readCpuLoadTicks(std::string_view root = {});
// The same from /proc/stat's text already read.
std::optional<CpuLoadTicks> parseCpuLoadTicks(std::string_view statText);

// The three load averages of /proc/loadavg; nothing unless all three read.
struct LoadAverages {
    double one = 0;
    double five = 0;
    double fifteen = 0;
};
std::optional<LoadAverages> readLoadAverages(std::string_view root = {});
// The same from /proc/loadavg's text already read.
std::optional<LoadAverages> parseLoadAverages(std::string_view text);

// Boot time in seconds since the Unix epoch (/proc/stat "btime").
std::optional<std::int64_t> readBootTimeSeconds(std::string_view root = {});
// The same from /proc/stat's text already read.
std::optional<std::int64_t> parseBootTimeSeconds(std::string_view statText);

// Seconds since boot, not counting suspend in the first figure of /proc/uptime.
std::optional<double> readUptimeSeconds(std::string_view root = {});

// The processor's brand text: /proc/cpuinfo "model name" (x86), else "Model"
// or "Hardware" (ARM boards).
std::optional<std::string> readProcessorBrand(std::string_view root = {});

// Physical memory in bytes (/proc/meminfo MemTotal).
std::optional<std::int64_t> readPhysicalMemoryBytes(std::string_view root = {});

// The number of processors in a kernel cpu list file ("0-3,8-11" gives 8):
// /sys/devices/system/cpu/online, /sys/devices/cpu_core/cpus...
std::optional<std::int64_t> readCpuListCount(std::string_view root, std::string_view relativePath);
std::optional<std::int64_t> countCpuList(std::string_view list);

// The distribution's name from /etc/os-release (else /usr/lib/os-release):
// PRETTY_NAME, else NAME.
std::optional<std::string> readOperatingSystemName(std::string_view root = {});

// A /proc/sys value by its dotted sysctl name ("kernel.ostype" reads
// /proc/sys/kernel/ostype), without the trailing line feed. Names with a
// slash or an empty or dot-only component are refused.
std::optional<std::string> readProcSysValue(std::string_view name, std::string_view root = {});

// "<root><absolutePath>" with "" or "/" as the machine's own root.
std::string underRoot(std::string_view root, std::string_view absolutePath);

// A small file of /proc or /sys read whole; nothing when it cannot be read.
std::optional<std::string> readKernelFile(const std::string& path);

// One kernel file kept open and read again from its start at every call,
// for a fact read several times a second: no path walk and, once its buffer
// has grown, no allocation. Opened again after a failed read. Not
// thread-safe.
class KernelFileReader {
public:
    explicit KernelFileReader(std::string path);
    ~KernelFileReader();
    KernelFileReader(const KernelFileReader&) = delete;
    KernelFileReader& operator=(const KernelFileReader&) = delete;

    // The whole text, valid until the next call; nothing when unreadable.
    std::optional<std::string_view> read();

private:
    std::string path_;
    int fd_ = -1;
    std::string buffer_;
};

}  // namespace vantry
