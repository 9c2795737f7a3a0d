#pragma once

#include "clean/CleanDetecting.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace vantry::test {

// A temporary home folder for one detector test, a scan context over it
// (every permission granted, nothing running, a fixed "now"), and helpers
// that write files of a given size and date whole trees back.
class CleanDetectorFixture : public ::testing::Test {
protected:
    CleanDetectorFixture() {
        home = temp.mkdir("home");
        context.homeDirectory = home;
        context.hasFullDiskAccess = true;
        context.hasPrivilegedHelper = true;
        context.runningBundleIDs = std::set<std::string>{};
        context.installedBundleIDs = std::set<std::string>{};
        context.now = now;
    }

    // A file of `bytes` bytes below the home, dated `days` days back.
    std::string file(const std::string& relative, std::size_t bytes = 8192, double days = 0) {
        std::string path = temp.write("home/" + relative, std::string(bytes, 'x'));
        date(path, days);
        return path;
    }

    std::string folder(const std::string& relative) { return temp.mkdir("home/" + relative); }

    // Dates the item (a link as itself) `days` days before now.
    void date(const std::string& path, double days) {
        auto when = now - std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(days * 86400.0));
        auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
        timespec times[2] = {{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)},
                             {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)}};
        ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
    }

    // Dates everything in and under a folder, the folder last.
    void dateTree(const std::string& path, double days) {
        std::error_code error;
        std::vector<std::string> below;
        for (auto it = std::filesystem::recursive_directory_iterator(path, error);
             it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            below.push_back(it->path().string());
        }
        for (auto item = below.rbegin(); item != below.rend(); ++item) date(*item, days);
        date(path, days);
    }

    std::vector<std::string> relativePaths(const std::vector<CleanFinding>& findings) const {
        std::vector<std::string> paths;
        for (const auto& finding : findings) {
            paths.push_back(finding.path.starts_with(home + "/") ? finding.path.substr(home.size() + 1) : finding.path);
        }
        return paths;
    }

    std::vector<CleanFinding> detect(const CleanDetecting& detector) {
        auto result = detector.detect(context, {});
        EXPECT_TRUE(result.has_value()) << (result ? "" : result.error().userMessage());
        return result ? *result : std::vector<CleanFinding>{};
    }

    TempFolder temp;
    // The place table the detectors build around the home stands on a system
    // root of the test's own, never this machine's.
    ScopedSystemRoot systemRoot{temp.mkdir("root")};
    std::string home;
    Date now = std::chrono::time_point_cast<Date::duration>(std::chrono::system_clock::now());
    CleanScanContext context;
};

}  // namespace vantry::test
