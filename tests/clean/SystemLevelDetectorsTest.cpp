#include "CleanDetectorFixture.h"
#include "files/FilesTestSupport.h"

#include "clean/SystemLevelDetectors.h"
#include "platform/Log.h"
#include "platform/SystemRoot.h"
#include "privileged/PrivilegedRemoval.h"

#include <gtest/gtest.h>

namespace vantry {
namespace systemLevelDetectorsTest {
namespace {

using enum CleanTarget;
using Paths = std::vector<std::string>;

// System places under a system root of the test's own.
class SystemLevelDetectorsTest : public test::CleanDetectorFixture {
protected:
    std::string system(const std::string& path, double days, std::size_t bytes = 8192) {
        auto written = temp.write("root" + path, std::string(bytes, 's'));
        date(written, days);
        return written;
    }
    // Paths as the system names them.
    Paths systemPaths(const std::vector<CleanFinding>& findings) {
        Paths paths;
        for (const auto& finding : findings) paths.push_back(SystemRoot::systemPath(finding.path));
        return paths;
    }

    test::ScopedSystemRoot root{temp / "root"};
};

TEST_F(SystemLevelDetectorsTest, SystemCachesAWeekUntouchedDatedByTheirNewestFile) {
    system("/Library/Caches/com.example.busy/old.db", 30);
    system("/Library/Caches/com.example.busy/new.db", 1);
    system("/Library/Caches/com.example.stale/a.db", 7);
    system("/Library/Caches/com.example.almost/a.db", 6.9);
    system("/Library/Caches/com.example.future/a.db", -3);
    system("/elsewhere/data/a.db", 40);
    temp.symlink("root/Library/Caches/com.example.link", temp / "root/elsewhere/data");
    for (const char* name : {"busy", "stale", "almost", "future"}) {
        date(temp / ("root/Library/Caches/com.example." + std::string(name)), 40);
    }
    SystemCachesDetector detector(systemCaches, {SystemRoot::resolve("/Library/Caches")});
    auto findings = detect(detector);
    ASSERT_EQ(systemPaths(findings), (Paths{"/Library/Caches/com.example.stale"}));
    EXPECT_EQ(findings[0].evidence, CleanEvidence::staleFor(7));
    EXPECT_EQ(findings[0].displayName, "com.example.stale");
}

TEST_F(SystemLevelDetectorsTest, SystemLogsLeaveWhatTheHelperKeepsAndThePowerLog) {
    system("/var/log/syslog.2.gz", 30);
    system("/var/log/journal/abc/system.journal", 30);
    date(temp / "root/var/log/journal/abc", 30);
    date(temp / "root/var/log/journal", 30);
    system("/var/log/wtmp", 30);
    system("/Library/Logs/DiagnosticReports/x.diag", 30);
    date(temp / "root/Library/Logs/DiagnosticReports", 30);
    SystemLogsDetector logs(systemLogs, {SystemRoot::resolve("/var/log"), SystemRoot::resolve("/Library/Logs")});
    EXPECT_EQ(systemPaths(detect(logs)), (Paths{"/var/log/syslog.2.gz", "/Library/Logs/DiagnosticReports"}));

    system("/var/db/powerlog/Library/PerfPowerTelemetry/x", 30);
    dateTree(temp / "root/var/db/powerlog", 30);
    Log::clearRecent();
    SystemLogsDetector powerLog(systemLogs, {SystemRoot::resolve("/var/db")});
    EXPECT_TRUE(detect(powerLog).empty());
    auto lines = Log::recent();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const LogRecord& line) {
        return line.message == "system logs: refusing the live power telemetry family";
    }));
}

TEST_F(SystemLevelDetectorsTest, ShaderCachesByTheHelpersExactNamesAfterADay) {
    system("/var/folders/ab/xyz123/C/com.apple.metal/old/shader.bin", 2);
    system("/var/folders/ab/xyz123/C/com.apple.gpuarchiver/a.bin", 0.9);
    system("/var/folders/ab/xyz123/C/COM.APPLE.METALFE/a.bin", 5);
    system("/var/folders/ab/xyz123/C/com.apple.metal.extra/a.bin", 5);
    system("/var/folders/cd/uvw456/C/com.apple.metalfe", 5);  // a file, not a folder
    dateTree(temp / "root/var/folders/ab/xyz123/C/com.apple.metal", 2);
    for (const char* name : {"COM.APPLE.METALFE", "com.apple.metal.extra"}) {
        dateTree(temp / ("root/var/folders/ab/xyz123/C/" + std::string(name)), 5);
    }
    GPUShaderCachesDetector detector(gpuShaderCaches, {SystemRoot::resolve("/var/folders")});
    auto findings = detect(detector);
    ASSERT_EQ(systemPaths(findings), (Paths{"/var/folders/ab/xyz123/C/com.apple.metal"}));
    // The helper judges the names the same way.
    EXPECT_TRUE(PrivilegedRemoval::isRemovableShaderCache("/var/folders/ab/xyz123/C/com.apple.metal"));
    EXPECT_FALSE(PrivilegedRemoval::isRemovableShaderCache("/var/folders/ab/xyz123/C/COM.APPLE.METALFE"));
    EXPECT_EQ(findings[0].displayName, "com.apple.metal");
    EXPECT_EQ(findings[0].evidence, CleanEvidence::staleFor(2));
}

TEST_F(SystemLevelDetectorsTest, WhatCannotBeReadMeasuresNothingAndIsNotOffered) {
    test::ScopedFilePermissionsEnforced enforced;
    system("/Library/Caches/com.example.closed/a.db", 30);
    system("/Library/Caches/com.example.open/a.db", 30);
    dateTree(temp / "root/Library/Caches/com.example.open", 30);
    auto closed = temp / "root/Library/Caches/com.example.closed";
    date(closed, 30);
    ::chmod(closed.c_str(), 0);
    auto findings = detect(SystemCachesDetector(systemCaches, {SystemRoot::resolve("/Library/Caches")}));
    ::chmod(closed.c_str(), 0755);
    EXPECT_EQ(systemPaths(findings), (Paths{"/Library/Caches/com.example.open"}));
}

}  // namespace
}  // namespace systemLevelDetectorsTest
}  // namespace vantry
