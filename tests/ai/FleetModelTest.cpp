#include "ai/FleetModel.h"

#include <gtest/gtest.h>

namespace vantry {
namespace fleetModelTest {
namespace {

using namespace std::chrono_literals;

TrackedProcess agent(std::int32_t pid, std::vector<std::int32_t> chain, double cpu = 0, double footprint = 0) {
    TrackedProcess process;
    process.pid = pid;
    process.spawnerChain = std::move(chain);
    process.cpuPct = cpu;
    process.footprintGB = footprint;
    process.agent.isAgent = true;
    process.spawner.name = "agent " + std::to_string(pid);
    return process;
}

TrackedProcess plain(std::int32_t pid, std::vector<std::int32_t> chain) {
    TrackedProcess process = agent(pid, std::move(chain));
    process.agent.isAgent = false;
    return process;
}

// Lead pid -> child pids, in the builder's order.
std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>> shape(const std::vector<FleetInstance>& instances) {
    std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>> out;
    for (const auto& instance : instances) {
        std::vector<std::int32_t> children;
        for (const auto& child : instance.children) children.push_back(child.pid);
        out.emplace_back(instance.lead.pid, children);
    }
    return out;
}

using Shape = std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>>;

TEST(FleetInstanceBuild, AgentsJoinTheOutermostAgentOfTheirChain) {
    const struct {
        const char* what;
        std::vector<TrackedProcess> processes;
        std::set<std::int32_t> excluded;
        Shape expected;
    } cases[] = {
        {"no processes", {}, {}, {}},
        {"no agents", {plain(10, {}), plain(11, {10})}, {}, {}},
        {"grandchild joins the outermost agent",
         {agent(10, {}), agent(11, {10}), agent(12, {11, 10})}, {}, {{10, {11, 12}}}},
        {"a shell in between keeps the link", {agent(10, {}), plain(11, {10}), agent(12, {11, 10})}, {}, {{10, {12}}}},
        {"an excluded parent makes the child a lead", {agent(10, {}), agent(11, {10})}, {10}, {{11, {}}}},
        {"a parent missing from the scan", {agent(11, {10, 5})}, {}, {{11, {}}}},
        // 17's chain of six reaches 11 but not 10: 11 is a child of 10, so 17 lands nowhere.
        {"deeper than six generations",
         {agent(10, {}), agent(11, {10}), agent(17, {16, 15, 14, 13, 12, 11})}, {}, {{10, {11}}}},
    };
    for (const auto& c : cases) EXPECT_EQ(shape(FleetInstance::build(c.processes, c.excluded)), c.expected) << c.what;
}

TEST(FleetInstanceBuild, InstancesGoByPeakCPUThenFootprintAndChildrenByFootprint) {
    const std::vector<TrackedProcess> processes{
        agent(10, {}, 5, 1),  agent(20, {}, 5, 3), agent(21, {20}, 1, 0.5), agent(22, {20}, 1, 2),
        agent(30, {}, 40, 0), agent(40, {}, 5, 3),
    };
    EXPECT_EQ(shape(FleetInstance::build(processes, {})),
              (Shape{{30, {}}, {20, {22, 21}}, {40, {}}, {10, {}}}));
}

TEST(FleetState, TheInstanceRuleLooksAtThePeakAndTheLeadsIdleTime) {
    const struct {
        double leadCPU;
        double childCPU;
        std::int64_t leadIdle;
        FleetState expected;
    } cases[] = {
        {4.9, 0, 300, FleetState::idle}, {5.0, 0, 300, FleetState::active}, {0, 5.0, 300, FleetState::active},
        {0, 50, 10'000, FleetState::hot}, {0, 0, 299, FleetState::active},
    };
    for (const auto& c : cases) {
        FleetInstance instance{agent(1, {}, c.leadCPU), {agent(2, {1}, c.childCPU)}};
        instance.lead.idleSeconds = c.leadIdle;
        EXPECT_EQ(instance.state(), c.expected) << c.leadCPU << " " << c.childCPU << " " << c.leadIdle;
    }
}

TEST(FleetState, OneProcessIsIdleWhateverItsCPUBelowHot) {
    const struct {
        double cpu;
        std::int64_t idle;
        FleetState expected;
    } cases[] = {{50, 0, FleetState::hot}, {49.9, 300, FleetState::idle}, {30, 300, FleetState::idle},
                 {49.9, 299, FleetState::active}, {60, 1000, FleetState::hot}};
    for (const auto& c : cases) {
        TrackedProcess process = agent(1, {}, c.cpu);
        process.idleSeconds = c.idle;
        EXPECT_EQ(processFleetState(process), c.expected) << c.cpu << " " << c.idle;
    }
}

TEST(FleetText, ProjectLabelsFallBackToTheLastTwoFolders) {
    const struct {
        std::optional<std::string> project;
        std::optional<std::string> cwd;
        std::optional<std::string> expected;
    } cases[] = {
        {"vantry", "/home/me/code/app", "vantry"},
        {"", "/home/me/code/app", "code/app"},
        {std::nullopt, "/home/me", "~"},
        {std::nullopt, "/home/me/app", "~/app"},
        {std::nullopt, "/", std::nullopt},
        {std::nullopt, "", std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
        {std::nullopt, "/home/meadow/x", "meadow/x"},
    };
    for (const auto& c : cases) {
        TrackedProcess process;
        process.project = c.project;
        process.cwd = c.cwd;
        EXPECT_EQ(projectLabel(process, "/home/me"), c.expected) << c.cwd.value_or("(none)");
    }
}

TEST(FleetText, AgesTokensAndDollars) {
    const Date now = Date{} + 1'000'000s;
    const struct {
        std::chrono::seconds ago;
        const char* text;
    } ages[] = {{-5s, "just now"}, {59s, "just now"}, {60s, "1m"}, {3599s, "59m"}, {3600s, "1h"}, {86399s, "23h"}, {86400s, "1d"}};
    for (const auto& c : ages) EXPECT_EQ(compactAgeText(now - c.ago, now), c.text) << c.ago.count();

    const struct {
        std::int64_t count;
        const char* text;
    } tokens[] = {{999, "999"}, {1000, "1K"}, {1200, "1K"}, {999'999, "1,000K"}, {2'345'678, "2.3M"}};
    for (const auto& c : tokens) EXPECT_EQ(formatTokenCount(c.count, "en_US"), c.text) << c.count;

    const struct {
        double dollars;
        const char* text;
    } dollars[] = {{0.0049, "$0"}, {0.005, "<$0.01"}, {0.01, "$0.01"}, {1234.5, "$1,234.50"}};
    for (const auto& c : dollars) EXPECT_EQ(formatUSD(c.dollars, "en_US"), c.text) << c.dollars;
}

}  // namespace
}  // namespace fleetModelTest
}  // namespace vantry
