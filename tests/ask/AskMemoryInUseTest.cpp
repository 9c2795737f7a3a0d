// The memory in use that Ask reads out and the memory sheet charts is what
// free(1) prints as "used", MemTotal - MemAvailable, read by the app's own
// /proc/meminfo reader: from the recorded files of three machines (a build
// server whose cached files exceed what is available, a laptop without the
// Zswap line, a workstation with zswap) and from generated ones.
#include "ask/AskReadings.h"
#include "base/ByteUnits.h"
#include "base/Text.h"
#include "monitoring/MemorySampler.h"
#include "overview/MetricSheetBuilders.h"
#include "support/Generators.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace vantry {
namespace askMemoryInUseTest {
namespace {

// "Name: N kB" fields in kibibytes.
std::map<std::string, double> fieldsOf(const std::string& text) {
    std::map<std::string, double> fields;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string name, unit;
        double value = 0;
        if (words >> name >> value >> unit && unit == "kB" && name.ends_with(':'))
            fields[name.substr(0, name.size() - 1)] = value;
    }
    return fields;
}

// free's "used" in gigabytes of 10^9 bytes.
double freesUsedGB(const std::map<std::string, double>& kib) {
    const auto field = [&](const char* name) { return kib.contains(name) ? kib.at(name) : 0.0; };
    return std::max(field("MemTotal") - field("MemAvailable"), 0.0) * 1024 / 1e9;
}

// A shown size ("8.1" and "GB") in gigabytes, and half its last digit.
std::pair<double, double> sizeOf(const std::string& number, const std::string& unit) {
    static const std::map<std::string, double> scale{{"TB", 1e3}, {"GB", 1},        {"MB", 1e-3},
                                                     {"kB", 1e-6}, {"bytes", 1e-9}, {"byte", 1e-9}};
    std::string digits = number;
    std::erase(digits, ',');
    const auto point = digits.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(digits.size() - point - 1);
    const double unitGB = scale.contains(unit) ? scale.at(unit) : std::nan("");
    return {decimalNumber(digits).value_or(std::nan("")) * unitGB, 0.5 * std::pow(10.0, -decimals) * unitGB};
}

struct Shown {
    double gigabytes = std::nan("");
    double halfDigit = 0;
};

Shown askReads(const Snapshot& memory) {
    AskReadingInputs in;
    in.memory = memory;
    for (const AskReading& reading : AskReadings::readings(in)) {
        if (reading.id != "memory.inUse") continue;
        const auto [gigabytes, half] = sizeOf(reading.value, reading.unit);
        return {gigabytes, half};
    }
    return {};
}

Shown sheetCharts(const Snapshot& memory) {
    MemorySheetReadings in;
    in.memory = memory;
    in.locale = "en_US";
    const MetricSheetContent content = memoryContent(MetricTile{}, in);
    if (!content.chart) return {};
    std::istringstream words(content.chart->value.value_or(""));
    std::string number, unit;
    words >> number >> unit;
    const auto [gigabytes, half] = sizeOf(number, unit);
    return {gigabytes, half};
}

Snapshot readFrom(const std::string& meminfo) {
    test::TempFolder root;
    root.write("proc/meminfo", meminfo);
    return readMemorySnapshotCounters(root.path());
}

void expectFreesUsed(const std::string& meminfo) {
    const double used = freesUsedGB(fieldsOf(meminfo));
    const Snapshot memory = readFrom(meminfo);
    for (const auto& [surface, shown] : {std::pair{"Ask", askReads(memory)}, std::pair{"sheet", sheetCharts(memory)}}) {
        SCOPED_TRACE(surface);
        EXPECT_NEAR(shown.gigabytes, used, shown.halfDigit + 1e-9 * used) << meminfo;
    }
}

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AskMemoryInUseTest, ThreeMachinesReadWhatFreeCallsUsed) {
    for (const char* machine : {"build-server-24g", "laptop-16g", "workstation-64g"}) {
        SCOPED_TRACE(machine);
        const std::string meminfo =
            readAll(std::string(VANTRY_TEST_DATA_DIR) + "/monitoring/meminfo/" + machine + "/proc/meminfo");
        ASSERT_GT(freesUsedGB(fieldsOf(meminfo)), 0.5);
        expectFreesUsed(meminfo);
    }
}

// Any meminfo with both figures, the cache as large as the kernel may make
// it (even past what is available), lines left out as older kernels do.
VANTRY_PROPERTY(AskMemoryInUseTest, AnyReadingShowsWhatFreeCallsUsed, ()) {
    const auto total = *rc::gen::inRange<std::uint64_t>(262'144, 1'073'741'824);
    std::string meminfo = "MemTotal:       " + std::to_string(total) + " kB\n";
    meminfo += "MemAvailable:   " + std::to_string(*rc::gen::inRange<std::uint64_t>(0, total + 1)) + " kB\n";
    for (const char* name : {"Buffers", "Cached", "Shmem", "Unevictable", "SUnreclaim", "Zswap"})
        if (*rc::gen::arbitrary<bool>())
            meminfo += std::string(name) + ":" + std::string(15 - std::string(name).size(), ' ') +
                       std::to_string(*rc::gen::inRange<std::uint64_t>(0, total)) + " kB\n";
    const double used = freesUsedGB(fieldsOf(meminfo));
    const Snapshot memory = readFrom(meminfo);
    for (const Shown& shown : {askReads(memory), sheetCharts(memory)})
        RC_ASSERT(std::fabs(shown.gigabytes - used) <= shown.halfDigit + 1e-9 * used);
}

}  // namespace
}  // namespace askMemoryInUseTest
}  // namespace vantry
