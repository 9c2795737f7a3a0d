/*
 * Checks how running processes are gathered into applications, ranked by the summed footprint of
 * their processes. Most tests pass invented processes to the ranking and look at the order, the
 * members and the process that represents each application. Where a path lies in no bundle, a
 * lookup may name a desktop application instead. The last test builds that lookup from temporary
 * desktop entries and a recorded process table, and calls it directly.
 */
#include "processes/AppUsageGathering.h"

#include "support/TestEnvironment.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantry {
namespace appUsageGatheringTest {
namespace {

// The start time follows from the pid, so an expected token can be written by hand: pid 13 gives
// 5013.
TrackedProcess process(std::int32_t pid, std::string executable, double footprintGB) {
    TrackedProcess p;
    p.pid = pid;
    p.executablePath = std::move(executable);
    p.footprintGB = footprintGB;
    p.startTime = 5000 + static_cast<std::uint64_t>(pid);
    return p;
}

constexpr std::int32_t kOwnPid = 999;

TEST(AppUsageGathering, GroupsProcessesUnderTheirBundleHeaviestFirst) {
    // Safari's nested Helper.app and its XPC service count for the outermost bundle, giving 1 + 2
    // + 2 = 5. Left out are the loose program, though it is the heaviest, the test's own pid, and
    // the footprints of zero and NaN. Notes shows that a path ending at the bundle itself still
    // belongs to it; its 0.7 ranks above Mail's 0.5.
    const std::vector<TrackedProcess> processes{
        process(10, "/Applications/Safari.app/Contents/MacOS/Safari", 1.0),
        process(11, "/Applications/Mail.app/Contents/MacOS/Mail", 0.5),
        process(12, "/Applications/Safari.app/Contents/XPCServices/WebContent.xpc/Contents/MacOS/WebContent", 2.0),
        process(13, "/Applications/Safari.app/Contents/Frameworks/Helper.app/Contents/MacOS/Helper", 2.0),
        process(14, "/usr/bin/loose", 9.0),
        process(kOwnPid, "/Applications/Vantry.app/Contents/MacOS/Vantry", 4.0),
        process(15, "/Applications/Idle.app/Contents/MacOS/Idle", 0),
        process(16, "/Applications/Odd.app/Contents/MacOS/Odd", std::numeric_limits<double>::quiet_NaN()),
        process(17, "/Applications/Notes.app", 0.7),
    };
    const auto apps = topAppsByFootprint(processes, 10, {}, kOwnPid);
    ASSERT_EQ(apps.size(), 3u);
    const AppUsage& safari = apps[0];
    EXPECT_EQ(safari.bundlePath, "/Applications/Safari.app");
    EXPECT_EQ(safari.name, "Safari");
    // The pids stay in input order, while the single pid below is that of the heaviest member.
    EXPECT_EQ(safari.pids, (std::vector<std::int32_t>{10, 12, 13}));
    EXPECT_EQ(safari.pid, 13);  // a tie goes to the later process
    EXPECT_EQ(safari.token(), (ProcessToken{13, 5013}));
    EXPECT_EQ(safari.tokens(), (std::vector<ProcessToken>{{10, 5010}, {12, 5012}, {13, 5013}}));
    EXPECT_EQ(apps[1].name, "Notes");
    EXPECT_EQ(apps[2].name, "Mail");

    EXPECT_TRUE(topAppsByFootprint(processes, 0, {}, kOwnPid).empty());
    const auto heaviest = topAppsByFootprint(processes, 1, {}, kOwnPid);
    ASSERT_EQ(heaviest.size(), 1u);
    EXPECT_EQ(heaviest[0].name, "Safari");
}

TEST(AppUsageGathering, APartialSelectionKeepsTheSameTop) {
    std::vector<TrackedProcess> processes;
    for (int i = 0; i < 200; ++i) {
        // 37 and 200 share no factor, so the remainders run through 0 to 199 once each and the
        // weights are 1 to 200 without ties. With a tie the two selections could differ and both
        // be right.
        const double weight = std::fmod(i * 37.0, 200.0) + 1;  // every weight once, shuffled
        processes.push_back(process(100 + i, "/Applications/App" + std::to_string(i) + ".app/Contents/MacOS/App", weight));
    }
    const auto top = topAppsByFootprint(processes, 3, {}, kOwnPid);  // 3 < 200 / 10: partial
    const auto all = topAppsByFootprint(processes, 200, {}, kOwnPid);
    ASSERT_EQ(top.size(), 3u);
    ASSERT_EQ(all.size(), 200u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(top[i], all[i]);
    // Pids start at 100, so subtracting that gives the index back. The heaviest is i = 27: 27 * 37
    // = 999, remainder 199, plus 1 is 200.
    EXPECT_EQ(processes[static_cast<std::size_t>(top[0].pid - 100)].footprintGB, 200);
}

TEST(AppUsageGathering, ADesktopApplicationStandsInForTheBundle) {
    const auto lookup = [](const TrackedProcess& p) -> std::optional<ProcessApp> {
        if (p.executablePath == "/usr/bin/gnome-text-editor") {
            return ProcessApp{"/usr/share/applications/org.gnome.TextEditor.desktop", "Text Editor"};
        }
        return std::nullopt;
    };
    // The two editor processes merge into one entry of 0.9 through the path the lookup returns.
    // Pid 22 has neither bundle nor desktop application and is dropped despite its 5.0.
    const auto apps = topAppsByFootprint({process(20, "/usr/bin/gnome-text-editor", 0.3),
                                          process(21, "/usr/bin/gnome-text-editor", 0.6),
                                          process(22, "/usr/bin/other", 5.0),
                                          process(23, "/opt/Tool.app/Contents/MacOS/Tool", 0.1)},
                                         5, lookup, kOwnPid);
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0].bundlePath, "/usr/share/applications/org.gnome.TextEditor.desktop");
    EXPECT_EQ(apps[0].name, "Text Editor");
    EXPECT_EQ(apps[0].token(), (ProcessToken{21, 5021}));
    EXPECT_EQ(apps[1].name, "Tool");  // the bundle rule comes first
}

TEST(AppUsageGathering, TheDesktopApplicationComesFromTheAppScopeOrTheExecutable) {
    test::TempFolder folder;
    const std::string editor = folder.write("data/applications/org.gnome.TextEditor.desktop",
                                            "[Desktop Entry]\nType=Application\nName=Text Editor\nExec=gnome-text-editor\n");
    const std::string program = folder.write("bin/viewer", "#!/bin/sh\n");
    const std::string hidden = folder.write("bin/hidden", "#!/bin/sh\n");
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(hidden.c_str(), 0755), 0);
    // Exec holds a bare command here, which has to be found through the bin folder handed to the
    // lookup. The hidden entry below gives its full path, so only NoDisplay sets it apart.
    const std::string viewer = folder.write("data/applications/org.example.Viewer.desktop",
                                            "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer %f\n");
    folder.write("data/applications/org.example.Hidden.desktop",
                 "[Desktop Entry]\nType=Application\nName=Hidden\nNoDisplay=true\nExec=" + hidden + "\n");
    DesktopApplications::Folders folders;
    folders.configHome = folder / "config";
    folders.dataHome = folder / "data";
    const DesktopApplications applications(folders);
    const ProcessTable recorded(std::string(VANTRY_TEST_DATA_DIR) + "/processes/proc-basic");
    const ProcessAppLookup lookup = desktopAppLookup(recorded, applications, folder / "bin");

    // No entry starts node, so the editor can only be found through the scope recorded for this
    // pid.
    TrackedProcess scoped = process(1400, "/usr/bin/node", 1);
    scoped.startTime = 250000;  // as the recorded stat has it
    EXPECT_EQ(lookup(scoped), (ProcessApp{editor, "Text Editor"}));
    scoped.startTime = 250001;  // the pid went to another process since the scan
    EXPECT_EQ(lookup(scoped), std::nullopt);

    TrackedProcess service = process(1401, "/usr/lib/postgresql/bin/postgres", 1);
    // Taken from the recording so that the start time matches; the empty answer then cannot come
    // from a reused pid. The recording must hold pid 1401, as the result is dereferenced
    // unchecked.
    service.startTime = *readProcessStartTime(1401, recorded.root());
    EXPECT_EQ(lookup(service), std::nullopt);

    // No scope: the entry whose Exec starts the executable.
    EXPECT_EQ(lookup(process(4242, program, 1)), (ProcessApp{viewer, "Viewer"}));
    EXPECT_EQ(lookup(process(4243, hidden, 1)), std::nullopt);  // an entry not shown names no app
}

}  // namespace
}  // namespace appUsageGatheringTest
}  // namespace vantry
