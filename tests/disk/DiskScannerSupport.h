#pragma once

// The fixed clock, shapes of rows and readings of a snapshot that the disk
// scanner tests compare against.
#include "DiskScanFixture.h"

#include "base/PathText.h"
#include "apps/PackageRegistry.h"
#include "disk/DiskScanner.h"
#include "disk/ScanReporter.h"
#include "platform/CommandRunner.h"
#include "support/FakeCommandRunner.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <mutex>
#include <sstream>
#include <thread>

namespace vantry::diskscannertest {

using namespace std::chrono_literals;
using G = CategoryRoot::Granularity;
using C = DiskCategoryID;

const Date kNow = Date(std::chrono::seconds(1'800'000'000));
constexpr auto kQuietAge = std::chrono::seconds(90 * 86'400);
constexpr auto kYear = std::chrono::seconds(31'536'000);

inline const std::string kSome(5000, 'x');  // more than nothing on disk

struct RowShape {
    C category;
    std::string path;
    G granularity;
    std::optional<SystemDataItem> line;
    bool required = false;
    bool privileged = false;
    bool filtered = false;

    friend bool operator==(const RowShape&, const RowShape&) = default;
    friend std::ostream& operator<<(std::ostream& out, const RowShape& row) {
        return out << rawValue(row.category) << " " << row.path << " g" << static_cast<int>(row.granularity)
                   << (row.line ? " " + std::string(rawValue(*row.line)) : "") << (row.required ? " required" : "")
                   << (row.privileged ? " privileged" : "") << (row.filtered ? " filtered" : "");
    }
};

inline std::vector<RowShape> shapes(const std::vector<CategoryRoot>& table) {
    std::vector<RowShape> result;
    for (const auto& root : table) {
        result.push_back({root.category, root.path, root.granularity, root.systemDataItem, root.requiredByMacOS,
                          root.privileged, static_cast<bool>(root.belongs)});
    }
    return result;
}

inline DiskScanSnapshot scanAll(test::DiskScanFixture& fixture, const DiskVolume& volume,
                         std::optional<std::vector<CategoryRoot>> roots = std::nullopt) {
    DiskScanner scanner(fixture.environment());
    return scanner.scan(volume, kNow, roots, {}, kQuietAge, kYear);
}

// The scan's list hands out values, so the file found is a copy.
inline std::optional<FileCandidate> findCandidate(const DiskScanSnapshot& snapshot, const std::string& path) {
    for (const auto& file : *snapshot.everything) {
        if (file.path == path) return file;
    }
    return std::nullopt;
}

inline std::optional<EvidenceKind> evidenceOf(const DiskScanSnapshot& snapshot, const std::string& path) {
    for (const auto& file : *snapshot.safe) {
        if (file.candidate.path == path) return file.evidence;
    }
    return std::nullopt;
}

inline bool needsTheUser(const DiskScanSnapshot& snapshot, const std::string& path) {
    return std::any_of(snapshot.needsYou->begin(), snapshot.needsYou->end(),
                       [&](const ReviewFile& file) { return file.candidate.path == path; });
}

// What du says the named files hold together: the "total" line of `du -c
// -B1`, which counts data of several names once, at the first name given.
// It runs untranslated, so its last line says "total" whatever the user's
// language.
inline std::int64_t duTotal(const std::vector<std::string>& paths) {
    std::vector<std::string> arguments{"LC_ALL=C", "LANGUAGE=", "du", "-c", "-B1", "--"};
    arguments.insert(arguments.end(), paths.begin(), paths.end());
    const auto result = runCommand("env", arguments, 60.0);
    EXPECT_EQ(result.exit, 0) << result.err;
    std::istringstream lines(result.out);
    std::string line;
    std::string last;
    while (std::getline(lines, line)) {
        if (!line.empty()) last = line;
    }
    EXPECT_TRUE(last.ends_with("\ttotal")) << result.out;
    return last.empty() ? -1 : std::stoll(last);
}

// What the scan made of one file: its category, its evidence, whether it
// needs the user.
struct Verdict {
    std::string relative;
    C category;
    std::optional<EvidenceKind> evidence;
    bool needsYou;
};

inline void expectVerdicts(const DiskScanSnapshot& snapshot, const std::string& base,
                           const std::vector<Verdict>& cases) {
    for (const auto& c : cases) {
        const std::string path = base + "/" + c.relative;
        const auto file = findCandidate(snapshot, path);
        ASSERT_NE(file, std::nullopt) << c.relative;
        EXPECT_EQ(file->category, c.category) << c.relative;
        EXPECT_EQ(evidenceOf(snapshot, path), c.evidence) << c.relative;
        EXPECT_EQ(needsTheUser(snapshot, path), c.needsYou) << c.relative;
    }
}

inline void setTimes(const std::string& path, Date accessed, Date modified) {
    auto toSpec = [](Date date) {
        auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(date.time_since_epoch()).count();
        return timespec{static_cast<time_t>(nanos / 1'000'000'000), static_cast<long>(nanos % 1'000'000'000)};
    };
    timespec times[2] = {toSpec(accessed), toSpec(modified)};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

}  // namespace vantry::diskscannertest
