// The memory diagnosis as the Settings export copies it, read by the app's
// own /proc/meminfo reader from recorded meminfo files of three machines (a
// build server deep in swap whose cached files exceed what is available, a
// laptop on a kernel without the Zswap line, a workstation with zswap): its
// lines add up to MemTotal, each figure as the meminfo fields give it.
#include "base/ByteUnits.h"
#include "base/Text.h"
#include "model/services/MemoryState.h"
#include "monitoring/MemoryBreakdown.h"
#include "monitoring/MemorySampler.h"
#include "monitoring/services/DiagnoseService.h"
#include "support/Generators.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace vantry {
namespace memoryDiagnosisMachinesTest {
namespace {

const std::string kMachines = std::string(VANTRY_TEST_DATA_DIR) + "/monitoring/meminfo";

// The "Name: N kB" fields of a meminfo file, in the file's kibibytes.
std::map<std::string, double> fieldsOf(const std::string& text) {
    std::map<std::string, double> fields;
    std::istringstream lines(text);
    std::string name;
    double value = 0;
    std::string unit;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        if (words >> name >> value >> unit && unit == "kB" && name.ends_with(':')) {
            fields[name.substr(0, name.size() - 1)] = value;
        }
    }
    return fields;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A printed size ("7.3 GB", "512 MB", "0 bytes") in the gigabytes a reading holds.
std::optional<double> gigabytesOf(const std::string& printed) {
    std::istringstream words(printed);
    std::string figure;
    std::string unit;
    if (!(words >> figure >> unit)) return std::nullopt;
    std::erase(figure, ',');
    // Read the C way: std::stod stops at the point under a German locale.
    const auto number = decimalNumber(figure);
    if (!number) return std::nullopt;
    const double value = *number;
    static const std::map<std::string, double> scale{{"TB", 1e3}, {"GB", 1},        {"MB", 1e-3},   {"kB", 1e-6},
                                                     {"KB", 1e-6}, {"bytes", 1e-9}, {"byte", 1e-9}};
    const auto found = scale.find(unit);
    if (found == scale.end()) return std::nullopt;
    return value * found->second;
}

// The figure after a line's 18-character label.
std::optional<double> figureOn(const std::string& text, const std::string& label) {
    const auto at = text.find("  " + label);
    if (at == std::string::npos) return std::nullopt;
    const auto end = text.find('\n', at);
    return gigabytesOf(text.substr(at + 18, end - at - 18));
}

struct Expected {
    double total, app, wired, compressed, cachedFiles, free;
};

// From the fields alone: decision 6's parts, the available memory split into
// the file cache it holds (Buffers + Cached - Shmem, up to all of it) and the rest.
Expected expectedOf(const std::map<std::string, double>& kib) {
    auto field = [&](const char* name) {
        const auto found = kib.find(name);
        return found == kib.end() ? 0.0 : found->second * 1024.0 / kBytesPerGB;
    };
    Expected e{};
    e.total = field("MemTotal");
    e.wired = field("Unevictable") + field("SUnreclaim") + field("KernelStack") + field("PageTables");
    e.compressed = field("Zswap");
    const double available = field("MemAvailable");
    e.cachedFiles = std::min(field("Buffers") + field("Cached") - field("Shmem"), available);
    e.free = available - e.cachedFiles;
    e.app = e.total - e.wired - e.compressed - available;
    return e;
}

TEST(MemoryDiagnosisMachinesTest, TheExportedLinesOfThreeMachinesAddUpToMemTotal) {
    test::ensureApp();
    for (const char* machine : {"build-server-24g", "laptop-16g", "workstation-64g"}) {
        SCOPED_TRACE(machine);
        const std::string root = kMachines + "/" + machine;
        const Expected e = expectedOf(fieldsOf(readAll(root + "/proc/meminfo")));
        ASSERT_GT(e.total, 1);

        MemoryState memory;
        memory.setSnapshot(readMemorySnapshotCounters(root));
        QString copied;
        DiagnoseService diagnose({&memory, nullptr, [&](const QString& text) { copied = text; }});
        diagnose.copyMemoryDiagnosis();
        const std::string text = copied.toStdString();

        struct Line {
            const char* label;
            double expected;
        };
        const Line lines[] = {{"App memory:", e.app},         {"Wired (system):", e.wired},
                              {"Compressed:", e.compressed},  {"Cached files:", e.cachedFiles},
                              {"Free:", e.free}};
        double sum = 0;
        for (const auto& line : lines) {
            const auto shown = figureOn(text, line.label);
            ASSERT_TRUE(shown) << line.label << " in\n" << text;
            // One fraction digit at most: each figure is off by 0.05 at most.
            EXPECT_NEAR(*shown, line.expected, 0.05 + 1e-9) << line.label << "\n" << text;
            sum += *shown;
        }
        EXPECT_NEAR(sum, e.total, 5 * 0.05 + 1e-9) << text;
        EXPECT_NEAR(e.app + e.wired + e.compressed + e.cachedFiles + e.free, e.total, 1e-9);
    }
}

// meminfo text with the fields the reader takes, in kibibytes; some lines
// left out as older kernels do.
struct GeneratedMeminfo {
    std::map<std::string, std::uint64_t> kib;
    std::string text() const {
        std::string out;
        for (const auto& [name, value] : kib) out += name + ":" + std::string(16 - name.size(), ' ') + std::to_string(value) + " kB\n";
        return out;
    }
};

VANTRY_PROPERTY(MemoryDiagnosisMachinesTest, TheBreakdownOfAnyReadingAddsUpToItsTotal, ()) {
    GeneratedMeminfo meminfo;
    const std::uint64_t total = *rc::gen::inRange<std::uint64_t>(262'144, 1'073'741'824);
    meminfo.kib["MemTotal"] = total;
    // Figures read a moment apart can overrun the total: up to twice it.
    auto upTo = [&](std::uint64_t limit) { return *rc::gen::inRange<std::uint64_t>(0, limit + 1); };
    meminfo.kib["MemAvailable"] = upTo(total);
    for (const char* name : {"Buffers", "Cached", "Shmem", "Unevictable", "SUnreclaim", "KernelStack", "PageTables"}) {
        if (*rc::gen::inRange(0, 8) != 0) meminfo.kib[name] = upTo(total / 2);
    }
    if (*rc::gen::arbitrary<bool>()) meminfo.kib["Zswap"] = upTo(total / 2);

    const Snapshot reading = [&] {
        test::TempFolder temp;
        temp.write("proc/meminfo", meminfo.text());
        return readMemorySnapshotCounters(temp.path());
    }();
    const MemoryBreakdown parts = MemoryBreakdown::of(reading);
    const double totalGB = static_cast<double>(total) * 1024.0 / kBytesPerGB;
    for (double part : {parts.appGB, parts.wiredGB, parts.compressedGB, parts.cachedFilesGB, parts.freeGB})
        RC_ASSERT(part >= 0);
    RC_ASSERT(std::fabs(parts.appGB + parts.wiredGB + parts.compressedGB + parts.cachedFilesGB + parts.freeGB - totalGB) <=
              1e-9 * totalGB);
    // The cached files and the free memory are the available memory, no more.
    const double availableGB = static_cast<double>(meminfo.kib["MemAvailable"]) * 1024.0 / kBytesPerGB;
    RC_ASSERT(parts.cachedFilesGB + parts.freeGB <= availableGB * (1 + 1e-12));
}

}  // namespace
}  // namespace memoryDiagnosisMachinesTest
}  // namespace vantry
