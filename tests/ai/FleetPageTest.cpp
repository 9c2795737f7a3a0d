#include "ai/FleetPage.h"

#include <gtest/gtest.h>

namespace vantry {
namespace fleetPageTest {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kUser = 1000;

TrackedProcess process(std::int32_t pid, std::string name, std::vector<std::int32_t> chain = {}, bool isAgent = true) {
    TrackedProcess p;
    p.pid = pid;
    p.startTime = 100 + static_cast<std::uint64_t>(pid);
    p.uid = kUser;
    p.spawner.name = std::move(name);
    p.spawner.kind = SpawnerKind::agent;
    p.spawnerChain = std::move(chain);
    p.agent.isAgent = isAgent;
    p.executablePath = "/home/me/.local/bin/tool";
    return p;
}

// A helper whose parent is gone (the adoption test answers yes for it).
TrackedProcess helper(std::int32_t pid, AgentRole role, double footprint = 0.1) {
    TrackedProcess p = process(pid, "mcp-" + std::to_string(pid));
    p.spawner.kind = SpawnerKind::user;
    p.agent.role = role;
    p.footprintGB = footprint;
    p.ppid = 1;
    return p;
}

FleetPageData::Input input(std::vector<TrackedProcess> processes) {
    FleetPageData::Input in;
    in.processes = std::move(processes);
    in.user = kUser;
    in.now = Date{} + 100'000s;
    in.adopted = [](const TrackedProcess& p) { return p.ppid == 1; };
    return in;
}

std::vector<std::int32_t> pids(const std::vector<AgentOrphan>& orphans) {
    std::vector<std::int32_t> out;
    for (const auto& orphan : orphans) out.push_back(orphan.pid);
    return out;
}

TEST(FleetOrphans, OnlyTheUsersOwnAdoptedHelpersOutsideSystemPlacesAndBundlesCount) {
    auto edit = [](std::function<void(TrackedProcess&)> change) {
        TrackedProcess p = helper(50, AgentRole::mcpServer);
        change(p);
        return p;
    };
    const struct {
        const char* what;
        TrackedProcess candidate;
        bool orphan;
    } cases[] = {
        {"adopted MCP server", helper(50, AgentRole::mcpServer), true},
        {"adopted headless browser", helper(50, AgentRole::headlessBrowser), true},
        {"still has its parent", edit([](TrackedProcess& p) { p.ppid = 40; }), false},
        {"another user's", edit([](TrackedProcess& p) { p.uid = 0; }), false},
        {"a daemon", edit([](TrackedProcess& p) { p.spawner.kind = SpawnerKind::daemon; }), false},
        {"a tool", edit([](TrackedProcess& p) { p.spawner.kind = SpawnerKind::tool; }), false},
        {"no executable", edit([](TrackedProcess& p) { p.executablePath.clear(); }), false},
        {"under /usr/lib/", edit([](TrackedProcess& p) { p.executablePath = "/usr/lib/node/mcp"; }), false},
        {"inside a bundle", edit([](TrackedProcess& p) { p.executablePath = "/opt/X.app/Contents/MacOS/x"; }), false},
        {"an Apple path", edit([](TrackedProcess& p) { p.executablePath = "/opt/com.apple.x/y"; }), false},
        {"a command-line agent", edit([](TrackedProcess& p) { p.agent.role = AgentRole::cli; }), false},
        {"no role", edit([](TrackedProcess& p) { p.agent.role.reset(); }), false},
    };
    for (const auto& c : cases) {
        const auto orphans = FleetPageData::findOrphans(input({c.candidate}));
        EXPECT_EQ(orphans.size(), c.orphan ? 1u : 0u) << c.what;
    }
}

TEST(FleetOrphans, TheSweepComesFirstOncePerPidAndTheListGoesByFootprint) {
    auto in = input({helper(50, AgentRole::mcpServer, 0.5), helper(60, AgentRole::headlessBrowser, 0.2),
                     helper(70, AgentRole::mcpServer, 0.2)});
    in.orphaned = {{50, "node", 0.5, std::nullopt, "claude", 40, in.now - 2h},
                   {50, "node again", 0.1, std::nullopt, "claude", 40, in.now},
                   {80, "gone", 0.2, std::nullopt, "codex", 41, in.now - 30s}};
    const auto orphans = FleetPageData::findOrphans(in);
    EXPECT_EQ(pids(orphans), (std::vector<std::int32_t>{50, 80, 60, 70}));
    EXPECT_EQ(orphans[0].detail, "orphaned 2h · by claude");
    EXPECT_EQ(orphans[0].name, "node");
    // The start time the snapshot showed goes with it; one the scan no longer
    // shows stays unknown, so nothing can be signalled for it.
    EXPECT_EQ(orphans[0].token(), (ProcessToken{50, 150}));
    EXPECT_FALSE(orphans[1].token().identified());
    EXPECT_EQ(orphans[2].detail, "headless browser · parent gone");
    EXPECT_EQ(orphans[3].detail, "MCP server · parent gone");
}

TEST(FleetPage, OrphansLeaveTheInstancesAndInstalledToolsThatRunAreNotListed) {
    auto in = input({process(10, "Claude Code"), process(11, "node", {10}), process(20, "Kiro"), helper(30, AgentRole::mcpServer)});
    in.installed = {{"home:.claude", "Claude Code", "~/.claude", InstalledAgent::Kind::cli, "/h/.claude"},
                    {"home:.cursor", "Cursor", "~/.cursor", InstalledAgent::Kind::ide, "/h/.cursor"}};
    const auto data = FleetPageData::derive(in);
    ASSERT_EQ(data.instances.size(), 2u);
    EXPECT_EQ(pids(data.orphans), (std::vector<std::int32_t>{30}));
    ASSERT_EQ(data.installedNotRunning.size(), 1u);
    EXPECT_EQ(data.installedNotRunning[0].name, "Cursor");
    EXPECT_EQ(data.products, (std::vector<std::string>{"Claude Code", "Cursor", "Kiro"}));
    EXPECT_EQ(data.productCount.at("Claude Code"), 1);
    EXPECT_EQ(data.productCount.at("Cursor"), 1);
}

TEST(FleetPage, AProductFilterHidesOrphansButTheCountsStayWhole) {
    auto in = input({process(10, "Kiro"), process(20, "Claude Code"), helper(30, AgentRole::mcpServer)});
    in.processes[0].idleSeconds = 400;
    in.installed = {{"home:.cursor", "Cursor", "~/.cursor", InstalledAgent::Kind::ide, "/h/.cursor"}};
    in.selectedProduct = "Kiro";
    const auto data = FleetPageData::derive(in);
    ASSERT_EQ(data.shownInstances.size(), 1u);
    EXPECT_EQ(data.shownInstances[0].lead.pid, 10);
    EXPECT_TRUE(data.shownOrphans.empty());
    EXPECT_TRUE(data.shownInstalled.empty());
    EXPECT_EQ(data.instances.size(), 2u);
    EXPECT_EQ(data.orphans.size(), 1u);
    EXPECT_EQ(data.activeCount(), 1);
    EXPECT_EQ(data.idleCount(), 1);
}

TEST(FleetPage, OneCostPerWorkingFolder) {
    auto a = process(10, "Claude Code");
    a.cwd = "/home/me/my.app";
    auto b = process(20, "Claude Code");
    b.cwd = "/home/me/my.app";
    auto c = process(30, "Claude Code");
    auto d = process(40, "Claude Code");
    const auto data = FleetPageData::derive(input({a, b, c, d}));
    // Equal instances keep snapshot order: the first of each folder bears the cost.
    EXPECT_EQ(data.costBearingLeads, (std::set<std::int32_t>{10, 30}));
    EXPECT_EQ(FleetPageData::projectKey(a.cwd), "-home-me-my-app");
    EXPECT_EQ(FleetPageData::projectKey(std::nullopt), "");

    AgentUsageReport usage;
    usage.byProjectKey["-home-me-my-app"] = {2.5, 3, 100};
    EXPECT_EQ(FleetPageData::projectUsage(data.instances[0], usage)->todayUSD, 2.5);
    EXPECT_FALSE(FleetPageData::projectUsage(data.instances[2], usage));
    EXPECT_FALSE(FleetPageData::projectUsage(data.instances[0], std::nullopt));
}

TEST(FleetFlatRows, OrphansThenHotActiveAndIdleWithLeadsBeforeChildren) {
    AgentOrphan a{1, 0, "A"}, b{2, 0, "B"};
    auto lead1 = process(10, "one");
    auto hotChild = process(11, "hot", {10});
    hotChild.cpuPct = 60;
    hotChild.idleSeconds = 1000;
    auto lead2 = process(20, "two");
    lead2.idleSeconds = 300;
    const std::vector<FleetInstance> instances{{lead1, {hotChild}}, {lead2, {}}};
    std::vector<std::int32_t> order;
    std::vector<int> ranks;
    for (const auto& row : FleetFlatRow::ranked({a, b}, instances)) {
        order.push_back(row.id);
        ranks.push_back(row.rank);
    }
    EXPECT_EQ(order, (std::vector<std::int32_t>{1, 2, 11, 10, 20}));
    EXPECT_EQ(ranks, (std::vector<int>{0, 0, 1, 2, 3}));
}

TEST(FleetUsage, TheTooltipDropsLinesWithNothingToSay) {
    AgentUsageReport usage;
    usage.todayTokens = 1'234'567;
    usage.todayUSD = 3.456;
    usage.todayOutput = 5'000;
    EXPECT_FALSE(fleetCacheShare(usage));
    EXPECT_EQ(fleetUsageTooltip(usage, "en_US"),
              "Today: 1234567 tokens · ~$3.46 est.\n"
              "Split — in 0 · out 5K · cache-read 0 · cache-write 0\n"
              "Tokens are exact (local logs); $ is estimated API-equivalent cost, not subscription billing.");
    usage.todayInput = 1;
    usage.todayCacheRead = 1;
    usage.todayCacheCreate = 0;
    usage.block5hUSD = 4;
    usage.lastHourUSD = 0.004;
    usage.byModel = {{"haiku", 0.5}, {"opus", 3}};
    EXPECT_EQ(*fleetCacheShare(usage), 50);
    EXPECT_EQ(fleetUsageTooltip(usage, "en_US"),
              "Today: 1234567 tokens · ~$3.46 est.\n"
              "Cache hit: 50%\n"
              "Split — in 1 · out 5K · cache-read 1 · cache-write 0\n"
              "Last 5h: ~$4.00 · last hour: ~$0\n"
              "Models: opus ~$3.00 · haiku ~$0.50\n"
              "Tokens are exact (local logs); $ is estimated API-equivalent cost, not subscription billing.");
}

}  // namespace
}  // namespace fleetPageTest
}  // namespace vantry
