// A disk scan run through the real command runner starts no program this
// machine lacks: the runner answers a missing tool as absent without
// starting it, and its own record of what it started shows that.
#include "DiskScanFixture.h"
#include "disk/DiskScanner.h"
#include "platform/CommandRunner.h"
#include "platform/StartedPrograms.h"
#include "support/DpkgAdminFolder.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

namespace vantry {
namespace diskScanAbsentToolsTest {
namespace {

// The runner's tool folders under a root of the test's own, for the scope.
struct ToolFoldersAt {
    explicit ToolFoldersAt(const std::string& root) { setToolFoldersRoot(root); }
    ~ToolFoldersAt() { setToolFoldersRoot("/"); }
};

TEST(DiskScanAbsentToolsTest, AScanThroughTheRealRunnerStartsNothingAbsent) {
    test::DiskScanFixture fixture;
    // The package tools the scan asks read a database of the fixture's, never the machine's.
    test::TempFolder packages;
    test::DpkgAdminFolder dpkg(packages.mkdir("dpkg"));
    test::ScopedEnv admin("DPKG_ADMINDIR", dpkg.path());
    // The runner searches the test's own tools alone: dpkg-query, and no
    // flatpak or snap whatever this machine has installed.
    test::TempFolder tools;
    const std::string bin = tools.mkdir("bin");
    std::filesystem::create_symlink("/usr/bin/dpkg-query", bin + "/dpkg-query");
    test::ScopedEnv path("PATH", bin);
    ToolFoldersAt fixed(tools.path());
    const std::string mount = fixture.home.mkdir("media/usb");
    fixture.home.write("media/usb/notes.txt", "some words");
    auto runner = systemCommandRunner();
    DiskScanner scanner(DiskScanner::Environment::live(*runner, QtFileTypes::shared(), fixture.places()));
    const auto before = startedPrograms();
    (void)scanner.appEvidence();
    (void)scanner.scan(fixture.externalVolume(mount), Date{}, std::nullopt, {}, std::chrono::hours(24 * 30),
                       std::chrono::hours(24 * 365));
    std::set<std::string> started;
    for (const auto& program : startedPrograms()) {
        if (before.contains(program)) continue;
        started.insert(program);
        EXPECT_EQ(::access(program.c_str(), X_OK), 0) << program << " was started but is not there";
        const std::string name = std::filesystem::path(program).filename();
        EXPECT_NE(name, "flatpak") << program << " is not among the test's tools";
        EXPECT_NE(name, "snap") << program << " is not among the test's tools";
    }
    // A tool that is there is run, through the folder it was found in.
    EXPECT_TRUE(started.contains(bin + "/dpkg-query"));
    // The receipt and snapshot tools of the other system are never tried here.
    for (const char* foreign : {"/usr/sbin/pkgutil", "/usr/bin/tmutil"}) {
        if (std::filesystem::exists(foreign)) continue;
        EXPECT_FALSE(startedPrograms().contains(foreign)) << foreign;
    }
}

}  // namespace
}  // namespace diskScanAbsentToolsTest
}  // namespace vantry
