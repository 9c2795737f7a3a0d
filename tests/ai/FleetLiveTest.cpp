// The fleet over this machine's real process table: a stand-in agent run from
// a home's .claude folder, whose child speaks MCP, shows as one instance; once
// the agent is gone its child is listed as an orphan, and reaping its token
// ends it.
#include "ai/FleetPage.h"
#include "processes/MemoryHogFinders.h"
#include "processes/ProcessScanner.h"
#include "processes/ProcessVerdicts.h"
#include "platform/ProcessTable.h"
#include "processes/ProjectResolver.h"
#include "processes/SafeTermination.h"
#include "support/ProcRecords.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vantry {
namespace fleetLiveTest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// What the scan made of a process, for a failure message.
std::string described(const std::vector<TrackedProcess>& processes, pid_t pid) {
    for (const TrackedProcess& p : processes) {
        if (p.pid != pid) continue;
        std::string text = p.spawner.name + " kind " + std::string(rawValue(p.spawner.kind)) + " agent " +
                           (p.agent.isAgent ? "yes" : "no") + " ppid " + std::to_string(p.ppid) + " chain";
        for (auto ancestor : p.spawnerChain) text += " " + std::to_string(ancestor);
        for (const auto& reason : p.agent.reasons) text += "; " + reason;
        return text;
    }
    return "not scanned";
}

// Ends the stand-ins whatever the test's outcome.
struct Reaper {
    std::vector<pid_t> pids;
    ~Reaper() {
        for (pid_t pid : pids)
            if (pid > 1) ::kill(pid, SIGKILL);
        for (pid_t pid : pids) ::waitpid(pid, nullptr, WNOHANG);
    }
};

std::vector<TrackedProcess> lastScan;

// Over the machine's table as it lists the stand-ins alone: they left the
// test's tree, and nothing else the machine runs is the test's to read.
FleetPageData scanFleet(const std::vector<pid_t>& standIns) {
    ProcessScanner scanner(std::make_shared<ProjectResolver>(10, 300.0), test::ownProcessTable(standIns));
    // The scan, then the agent evidence the process job adds to it.
    const ProcessSnapshot snapshot =
        applyVerdicts(scanner.scan(ScanCursor::empty(), false).snapshot, std::nullopt, getuid(), ProcessTable::system());
    lastScan = snapshot.processes();
    FleetPageData::Input input;
    input.processes = snapshot.processes();
    input.user = static_cast<std::uint32_t>(getuid());
    input.now = std::chrono::system_clock::now();
    const auto& all = input.processes;
    input.adopted = [&all](const TrackedProcess& p) { return isAdoptedOrphan(p, all, getuid()); };
    return FleetPageData::derive(input);
}

bool alive(pid_t pid) {
    if (::kill(pid, 0) != 0) return false;
    // A zombie nobody has reaped yet has ended too.
    std::error_code error;
    const auto status = fs::path("/proc") / std::to_string(pid) / "stat";
    std::ifstream in(status);
    std::string line;
    std::getline(in, line);
    const auto close = line.rfind(')');
    return close == std::string::npos || line.substr(close + 2, 1) != "Z";
}

TEST(FleetLive, AStandInAgentsMCPChildBecomesAnOrphanThatReapEnds) {
    test::TempFolder home;
    const std::string agent = home.mkdir(".claude/local") + "/claude";
    const std::string helper = home.mkdir(".claude/bin") + "/mcp-server";
    fs::copy_file("/bin/sh", agent);
    fs::copy_file("/bin/sleep", helper);
    fs::permissions(agent, fs::perms::owner_all);
    fs::permissions(helper, fs::perms::owner_all);

    // Started the way a terminal starts an agent, not as a child of this
    // process (the scan never tracks the app's own children).
    Reaper reaper;
    const pid_t starter = ::fork();
    ASSERT_GE(starter, 0);
    if (starter == 0) {
        ::setsid();
        if (::fork() != 0) ::_exit(0);
        // The stand-ins keep none of the test's output open.
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        // The helper's path comes through the environment, so only the child's
        // own arguments speak of MCP.
        ::setenv("STAND_IN_HELPER", helper.c_str(), 1);
        const std::string command = "\"$STAND_IN_HELPER\" 600 & wait";
        ::execl(agent.c_str(), "claude", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::waitpid(starter, nullptr, 0);
    pid_t parent = 0;
    pid_t child = 0;
    for (int i = 0; i < 50 && (child == 0 || parent == 0); ++i) {
        std::this_thread::sleep_for(100ms);
        for (const auto& entry : fs::directory_iterator("/proc")) {
            std::error_code error;
            const fs::path exe = fs::read_symlink(entry.path() / "exe", error);
            if (exe == helper) child = std::stoi(entry.path().filename());
            if (exe == agent) parent = std::stoi(entry.path().filename());
        }
    }
    reaper.pids = {parent, child};
    ASSERT_NE(child, 0) << "the helper did not start";
    ASSERT_NE(parent, 0) << "the stand-in agent did not start";

    const FleetPageData running = scanFleet({parent, child});
    const auto instance = std::find_if(running.instances.begin(), running.instances.end(),
                                       [&](const FleetInstance& i) { return i.lead.pid == parent; });
    ASSERT_NE(instance, running.instances.end())
        << "the stand-in agent is not in the fleet: " << described(lastScan, parent) << " / child "
        << described(lastScan, child);
    ASSERT_EQ(instance->children.size(), 1u);
    EXPECT_EQ(instance->children[0].pid, child);
    EXPECT_EQ(instance->children[0].agent.role, AgentRole::mcpServer);

    ::kill(parent, SIGKILL);
    for (int i = 0; i < 50 && alive(parent); ++i) std::this_thread::sleep_for(20ms);
    std::this_thread::sleep_for(100ms);

    const FleetPageData left = scanFleet({parent, child});
    const auto orphan = std::find_if(left.orphans.begin(), left.orphans.end(),
                                     [&](const AgentOrphan& o) { return o.pid == child; });
    ASSERT_NE(orphan, left.orphans.end()) << "the adopted helper is not an orphan: " << described(lastScan, child);
    EXPECT_EQ(orphan->detail, "MCP server · parent gone");
    EXPECT_TRUE(orphan->token().identified());
    EXPECT_TRUE(std::none_of(left.instances.begin(), left.instances.end(),
                             [&](const FleetInstance& i) { return i.lead.pid == child; }));

    // A token whose start time no longer matches is left alone.
    terminateProcessGroup(ProcessToken{child, orphan->startTime + 1}, 0.5);
    EXPECT_TRUE(alive(child));

    const TerminationResult reaped = terminateProcessGroup(orphan->token(), 2.0);
    EXPECT_EQ(reaped.ended, std::vector<pid_t>{child});
    for (int i = 0; i < 50 && alive(child); ++i) std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(alive(child));
}

}  // namespace
}  // namespace fleetLiveTest
}  // namespace vantry
