/*
 * Gives the scan tests a fixed clock, a chained builder for pool files, and short makers for rules
 * and scans. Builders turn into plain files when put in a list, and rules go into scanOf to form a
 * whole scan.
 */
#pragma once

#include "base/Dates.h"
#include "disk/CategoryFile.h"
#include "disk/Scan.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace vantry::test {

// The fixed "now" of the scan tests.
inline Date scanNow() {
    using namespace std::chrono;
    // Noon UTC, as sys_days counts from midnight UTC.
    return sys_days{2026y / July / 26} + 12h;
}

inline Date secondsAgo(double seconds) {
    return scanNow() - std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(seconds));
}

// 365 days of 86,400 seconds; leap days are ignored.
inline constexpr double kYear = 31'536'000;
inline constexpr double kDay = 86'400;

// One pool file, built by chained facts:
//   PoolFile("/d/a.pdf", 10).in(DiskCategoryID::documents).opened(secondsAgo(kDay))
struct PoolFile {
    CategoryFile file;

    // The name has to be cut out before the path is moved away. Without a slash, rfind returns
    // npos, and adding 1 wraps to 0, so the whole text becomes the name.
    PoolFile(std::string path, std::int64_t bytes) {
        file.candidate.name = path.substr(path.rfind('/') + 1);
        file.candidate.path = std::move(path);
        file.candidate.bytes = bytes;
        file.candidate.category = DiskCategoryID::documents;
    }
    PoolFile& in(DiskCategoryID category) {
        file.candidate.category = category;
        return *this;
    }
    PoolFile& opened(Date date) {
        file.candidate.lastOpened = LastOpened::at(date);
        return *this;
    }
    PoolFile& neverOpened() {
        file.candidate.lastOpened = LastOpened::never();
        return *this;
    }
    PoolFile& folder() {
        file.candidate.isDirectory = true;
        return *this;
    }
    PoolFile& uses(int count) {
        file.candidate.useCount = count;
        return *this;
    }
    PoolFile& evidence(EvidenceKind kind) {
        file.evidence = kind;
        return *this;
    }
    // Leaves the path alone, so the two can differ.
    PoolFile& named(std::string name) {
        file.candidate.name = std::move(name);
        return *this;
    }
    // Returns a copy, which outlives the temporary builder.
    operator CategoryFile() const { return file; }
};

// The id is new on each call, even for equal arguments.
inline Criterion rule(ScanAttribute attribute, ScanComparator comparator, ScanValue value = ScanValue::nothing()) {
    return Criterion{UUID::random(), attribute, comparator, std::move(value)};
}

// An empty list of places means no restriction by place.
inline Scan scanOf(std::vector<Criterion> criteria, ScanMatch match = ScanMatch::all,
                   std::vector<DiskCategoryID> places = {}) {
    return Scan{UUID::random(), "test", std::move(places), std::move(criteria), match, ScanOrigin::user};
}

inline std::vector<std::string> pathsOf(const std::vector<CategoryFile>& files) {
    std::vector<std::string> paths;
    for (const auto& file : files) paths.push_back(file.candidate.path);
    return paths;
}

}  // namespace vantry::test
