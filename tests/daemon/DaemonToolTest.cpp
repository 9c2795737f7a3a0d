/*
 * Runs the real daemon against shell scripts in place of the system tools and checks what comes
 * back over its socket or, for the one-shot maintenance entry, on standard output. The scripts
 * append their arguments to files in a notes folder, so a test can compare the reply with the
 * commands that really ran, and in what order. Each test gets a fresh folder from the fixture.
 * System folders have to exist before a maintenance request, and notes are read only after the
 * reply or the exit.
 */
#include "DaemonHarness.h"

#include "platform/CommandRunner.h"
#include "privileged/MaintenanceResult.h"

#include <gtest/gtest.h>

namespace vantry::test {
namespace daemonToolTest {
namespace {

using nlohmann::json;

// The tools are scripts that print recorded outputs and note how they were run.
class DaemonToolTest : public ::testing::Test {
protected:
    DaemonToolTest() {
        const std::string notes = folder_ / "notes";
        // Must exist before a script runs, since a shell redirection creates the file but not its
        // folder.
        std::filesystem::create_directories(notes);
        // The notes path is written into the script text because the daemon passes no environment
        // that could carry it.
        writeScript(folder_, "tools/update-desktop-database", R"(#!/bin/sh
env > ")" + notes + R"(/env"
printf '%s\n' "update-desktop-database $*" >> ")" + notes + R"(/commands"
)");
        writeScript(folder_, "tools/update-mime-database", R"(#!/bin/sh
printf '%s\n' "update-mime-database $*" >> ")" + notes + R"(/commands"
echo "mime: 3 packages"
)");
        // The stray spaces and the line on standard error are there to show how the daemon trims
        // and joins output.
        writeScript(folder_, "tools/resolvectl", R"(#!/bin/sh
printf '%s\n' "resolvectl $*" >> ")" + notes + R"(/commands"
printf '  flushed \n'; echo "warned" >&2
)");
        // The third argument is the TCP state, which picks the output. Octal 377 is the byte 0xFF,
        // which is never valid UTF-8, so the second listing tests how bad bytes reach a JSON
        // reply.
        writeScript(folder_, "tools/lsof", R"(#!/bin/sh
echo "$*" >> ")" + notes + R"(/lsof"
case "$3" in
  -sTCP:LISTEN) printf 'p1\ncsshd\nn*:22\n' ;;
  -sTCP:ESTABLISHED) printf 'p2\ncbad\377name\nn10.0.0.2:22->10.0.0.3:5000\n' ;;
esac
echo "lsof: WARNING" >&2
)");
    }

    // A daemon started without these options finds no tools at all, which the missing-tool tests
    // rely on.
    DaemonOptions withTools() const {
        return {.tools = {{"update-desktop-database", folder_ / "tools/update-desktop-database"},
                          {"update-mime-database", folder_ / "tools/update-mime-database"},
                          {"resolvectl", folder_ / "tools/resolvectl"},
                          {"lsof", folder_ / "tools/lsof"}}};
    }
    std::string note(const std::string& name) const { return readFile(folder_ / ("notes/" + name)); }

    TempFolder folder_;
};

// The system's own application and file-type folders, under the daemon's system root.
void makeSystemFolders(const std::string& root) {
    std::filesystem::create_directories(root + "/usr/share/applications");
    std::filesystem::create_directories(root + "/usr/share/mime/packages");
    // Without packages there is no file-type folder to rebuild.
    std::filesystem::create_directories(root + "/usr/local/share/mime");
}

TEST_F(DaemonToolTest, MaintenanceRunsOnlyAllowListedTasksInOrder) {
    DaemonProcess daemon(folder_, withTools());
    // The root comes from the daemon, so the folders can only be made once it is started, but they
    // must be there before the call.
    makeSystemFolders(daemon.systemRoot());
    auto client = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(client);
    // One result comes back per id, in request order, and a rejected id does not stop those after
    // it. Ids match whole and by case, so "DNS" and "dns; rm -rf /" are both unknown.
    auto reply = client->call(DaemonOperation::runMaintenance,
                              {{"taskIDs", {"dns", "DNS", "dns; rm -rf /", "launchservices", "spotlight", "energy.1"}}});
    ASSERT_TRUE(reply);
    auto results = (*reply)["data"].get<std::vector<MaintenanceResult>>();
    ASSERT_EQ(results.size(), 6u);
    // Standard error follows standard output, and only the outer whitespace goes: the two leading
    // spaces and the last newline are dropped, the space before the inner newline stays.
    EXPECT_EQ(results[0], (MaintenanceResult{"dns", true, 0, "flushed \nwarned"}));
    EXPECT_EQ(results[1], (MaintenanceResult{"DNS", false, -1, "Unknown maintenance task"}));
    EXPECT_EQ(results[2], (MaintenanceResult{"dns; rm -rf /", false, -1, "Unknown maintenance task"}));
    // This one task runs two tools. The first prints nothing, so the output is the second tool's
    // line alone.
    EXPECT_EQ(results[3], (MaintenanceResult{"launchservices", true, 0, "mime: 3 packages"}));
    // Reindexing is the user's own indexer, and energy modes are the power profile daemon's.
    EXPECT_EQ(results[4], (MaintenanceResult{"spotlight", false, -1, "Unknown maintenance task"}));
    EXPECT_EQ(results[5], (MaintenanceResult{"energy.1", false, -1, "Unknown maintenance task"}));

    // Three lines for two accepted tasks: rejected ids leave none, and /usr/local/share/mime is
    // missing because it has no packages folder.
    EXPECT_EQ(note("commands"), "resolvectl flush-caches\nupdate-desktop-database " + daemon.systemRoot() +
                                    "/usr/share/applications\nupdate-mime-database " + daemon.systemRoot() +
                                    "/usr/share/mime\n");
    // The tools get PATH and nothing of the daemon's own environment.
    std::string environment = note("env");
    // The shell may add variables of its own, so the test looks for certain names instead of
    // comparing the whole file.
    EXPECT_NE(environment.find("PATH=/usr/sbin:/usr/bin:/sbin:/bin\n"), std::string::npos);
    EXPECT_EQ(environment.find("HOME="), std::string::npos);
    EXPECT_EQ(environment.find("XDG_"), std::string::npos);

    EXPECT_TRUE(daemon.waitForLog("maintenance 'dns' ok"));
    EXPECT_TRUE(daemon.waitForLog("maintenance 'launchservices' ok"));
    EXPECT_TRUE(daemon.waitForLog("maintenance rejected: unknown task id '<private>'"));
    // Checked after the waits above, because a missing string means little until the log lines for
    // this request have arrived.
    EXPECT_EQ(daemon.log().find("rm -rf"), std::string::npos);

    // An empty list is a valid request and gives an empty array, not an error.
    auto none = client->call(DaemonOperation::runMaintenance, {{"taskIDs", json::array()}});
    ASSERT_TRUE(none);
    EXPECT_EQ((*none)["data"], json::array());
}

// The entry the administrator prompt starts: the same tasks, their results
// on the standard output, no socket.
TEST_F(DaemonToolTest, TheMaintenanceEntryRunsTheTasksOnceAndPrintsTheirResults) {
    TempFolder root;
    makeSystemFolders(root.path());
    // "--tool" appears on both sides of "--run-maintenance": before it as an option with a value,
    // after it as the third task id.
    std::vector<std::string> arguments{"--system-root", root.path(), "--tool",
                                       "resolvectl=" + (folder_ / "tools/resolvectl"), "--tool",
                                       "update-desktop-database=" + (folder_ / "tools/update-desktop-database"),
                                       "--tool", "update-mime-database=" + (folder_ / "tools/update-mime-database"),
                                       "--run-maintenance", "launchservices", "dns", "--tool"};
    // The exit code covers the whole run: one failed id makes it 1, though the other two tasks
    // still run and report.
    auto ran = runCommand(VANTRY_DAEMON_EXECUTABLE, arguments, 20.0);
    EXPECT_EQ(ran.exit, 1) << "one id is not a task: " << ran.err;
    // With exceptions turned off, bad JSON gives a discarded value that is not an array, so the
    // next check fails and shows the raw output.
    auto printed = json::parse(ran.out, nullptr, false);
    ASSERT_TRUE(printed.is_array()) << ran.out;
    auto results = printed.get<std::vector<MaintenanceResult>>();
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0], (MaintenanceResult{"launchservices", true, 0, "mime: 3 packages"}));
    EXPECT_EQ(results[1].id, "dns");
    EXPECT_TRUE(results[1].ok);
    // Everything after the entry's flag is a task id, never an option.
    EXPECT_EQ(results[2], (MaintenanceResult{"--tool", false, -1, "Unknown maintenance task"}));

    // Without the trailing "--tool" only the two known tasks remain, and the exit code becomes 0.
    arguments.pop_back();
    EXPECT_EQ(runCommand(VANTRY_DAEMON_EXECUTABLE, arguments, 20.0).exit, 0);
}

TEST_F(DaemonToolTest, StartedByThePromptTheEntryTakesTaskIdsAndNothingElse) {
    ShellResult withTool, daemonMode;
    {
        // pkexec sets this variable for the program it starts. Both runs must stay inside the
        // block, as the variable is meant to last only that long.
        ScopedEnv prompted("PKEXEC_UID", "1000");
        withTool = runCommand(VANTRY_DAEMON_EXECUTABLE,
                              {"--tool", "resolvectl=" + (folder_ / "tools/resolvectl"), "--run-maintenance", "dns"}, 20.0);
        daemonMode = runCommand(VANTRY_DAEMON_EXECUTABLE, {"--socket", folder_ / "s"}, 20.0);
    }
    // Refused arguments exit with 2 and print no results, unlike the 1 of a run in which a task
    // failed.
    EXPECT_EQ(withTool.exit, 2);
    EXPECT_EQ(withTool.out, "");
    EXPECT_EQ(daemonMode.exit, 2);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "notes/commands")) << "nothing ran";
}

TEST_F(DaemonToolTest, TheDnsTaskFlushesTheCacheThisComputerKeeps) {
    writeScript(folder_, "tools/nscd", R"(#!/bin/sh
printf '%s\n' "nscd $*" >> ")" + (folder_ / "notes") + R"(/commands"
)");
    struct Case {
        const char* name;
        bool nscd;
        MaintenanceResult result;
        std::string ran;
    };
    for (const auto& c : {Case{"nscd alone", true, {"dns", true, 0, ""}, "nscd --invalidate=hosts\n"},
                          Case{"no resolver", false, {"dns", false, -1, "No DNS cache on this computer"}, ""}}) {
        SCOPED_TRACE(c.name);
        // The cases share this folder, so the nscd line of the first would otherwise still be
        // there for the second. Removing a file that does not exist is not an error.
        std::filesystem::remove(folder_ / "notes/commands");
        DaemonOptions options;
        if (c.nscd) options.tools["nscd"] = folder_ / "tools/nscd";
        TempFolder own;  // a socket of its own for each daemon
        DaemonProcess daemon(own, options);
        auto client = ProbeClient::connect(daemon.socketPath());
        ASSERT_TRUE(client);
        auto reply = client->call(DaemonOperation::runMaintenance, {{"taskIDs", {"dns"}}});
        ASSERT_TRUE(reply);
        auto results = (*reply)["data"].get<std::vector<MaintenanceResult>>();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0], c.result);
        // The file exists only if a tool ran, so a missing one counts as no commands.
        EXPECT_EQ(std::filesystem::exists(folder_ / "notes/commands") ? note("commands") : std::string(), c.ran);
    }
}

TEST_F(DaemonToolTest, WithoutItsToolATaskSaysWhatIsMissing) {
    DaemonProcess daemon(folder_);
    auto client = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(client);
    auto reply = client->call(DaemonOperation::runMaintenance, {{"taskIDs", {"launchservices"}}});
    ASSERT_TRUE(reply);
    // Compared as raw JSON to pin the field names as well. Both tools of the task are missing, but
    // only the first is named.
    EXPECT_EQ((*reply)["data"][0], json::parse(R"({"id":"launchservices","ok":false,"exit":-1,
                                                   "output":"update-desktop-database is not installed"})"));
    EXPECT_TRUE(daemon.waitForLog("maintenance 'launchservices' failed (exit -1)"));
}

TEST_F(DaemonToolTest, NetworkListingJoinsBothLsofRunsWithTheSeparator) {
    {
        DaemonProcess daemon(folder_, withTools());
        auto client = ProbeClient::connect(daemon.socketPath());
        ASSERT_TRUE(client);
        auto reply = client->call(DaemonOperation::systemNetworkConnections);
        ASSERT_TRUE(reply);
        // The separator brings its own newline on each side, hence the blank line after "n*:22".
        // The 0xFF byte arrives as EF BF BD, the UTF-8 replacement character, and the warning on
        // standard error is left out.
        EXPECT_EQ((*reply)["text"],
                  "p1\ncsshd\nn*:22\n\n\x01vantry-section\x01\np2\ncbad\xEF\xBF\xBDname\nn10.0.0.2:22->10.0.0.3:5000\n");
        EXPECT_EQ(note("lsof"), "-nP -iTCP -sTCP:LISTEN -F pcnT\n-nP -iTCP -sTCP:ESTABLISHED -F pcnT\n");
    }
    TempFolder bare;
    DaemonProcess daemon(bare);
    auto client = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(client);
    auto empty = client->call(DaemonOperation::systemNetworkConnections);
    ASSERT_TRUE(empty);
    // Without lsof the call still succeeds: both halves are empty and the separator remains, so a
    // reader can always split the text.
    EXPECT_EQ((*empty)["text"], "\n\x01vantry-section\x01\n");
    // 14 letters and hyphen, two 0x01 bytes and two newlines make 18.
    EXPECT_EQ((*empty)["text"].get<std::string>().size(), 18u);
}

}  // namespace
}  // namespace daemonToolTest
}  // namespace vantry::test
