#include "processes/ProcessVerdicts.h"

#include "processes/AgentClassifier.h"
#include "processes/MemoryHogFinders.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace vantry {
namespace processVerdictsTest {
namespace {

constexpr uid_t kUser = 1000;
constexpr std::int32_t kServiceManager = 900;  // the user's systemd --user
constexpr std::int32_t kOtherManager = 901;    // another user's

struct Row {
    const char* what;
    std::int32_t pid = 4000;
    std::int32_t ppid = 812;
    uid_t uid = kUser;
    const char* path = "/home/ada/bin/server";
    double cpu = 0;
    double footprintGB = 0.1;
    std::int64_t idle = 0;
    std::vector<std::int32_t> chain{};
    SpawnerKind kind = SpawnerKind::user;
    const char* project = nullptr;
    std::optional<double> previousCpu{};
    Verdict expected = Verdict::active;
};

TrackedProcess processOf(const Row& row) {
    TrackedProcess p;
    p.pid = row.pid;
    p.ppid = row.ppid;
    p.uid = row.uid;
    p.comm = "server";
    p.startTime = 1000 + static_cast<std::uint64_t>(row.pid);  // as a scan reads it
    p.executablePath = row.path;
    p.cpuPct = row.cpu;
    p.footprintGB = row.footprintGB;
    p.idleSeconds = row.idle;
    p.spawnerChain = row.chain;
    p.spawner = Spawner{row.kind, "server", std::nullopt};
    if (row.project) p.project = row.project;
    return p;
}

TrackedProcess named(std::int32_t pid, const char* comm, uid_t uid) {
    TrackedProcess p;
    p.pid = pid;
    p.ppid = 1;
    p.uid = uid;
    p.comm = comm;
    p.startTime = 1000 + static_cast<std::uint64_t>(pid);
    p.executablePath = "/usr/lib/systemd/systemd";
    return p;
}

class ProcessVerdictsTest : public ::testing::Test {
protected:
    // No control groups to read: every child of the service manager counts as adopted.
    test::TempFolder proc;
    ProcessTable table{proc.path()};
    std::vector<TrackedProcess> scan{named(812, "zsh", kUser), named(kServiceManager, "systemd", kUser),
                                     named(kOtherManager, "systemd", 1001)};
    std::unordered_set<std::int32_t> live{812, kServiceManager, kOtherManager, 4000};
};

TEST_F(ProcessVerdictsTest, FirstRuleThatHoldsWins) {
    using V = Verdict;
    using K = SpawnerKind;
    const Row rows[] = {
        {.what = "busy, no project, no earlier reading", .cpu = 85, .expected = V::anomaly},
        {.what = "busy and climbing", .cpu = 85, .previousCpu = 60, .expected = V::anomaly},
        {.what = "busy but no higher than before", .cpu = 85, .previousCpu = 85, .expected = V::active},
        {.what = "busy but easing", .cpu = 85, .previousCpu = 95, .expected = V::active},
        {.what = "busy for a project", .cpu = 95, .project = "shop", .expected = V::active},
        {.what = "orphan of init from a bundle, frozen", .ppid = 1, .path = "/Applications/Foo.app/Contents/MacOS/Foo",
         .footprintGB = 1.0, .idle = 600, .expected = V::frozen},
        {.what = "orphan of init from home", .ppid = 1, .cpu = 0.5, .footprintGB = 1.0, .idle = 600,
         .expected = V::likelyLeftover},
        {.what = "orphan of the user's service manager", .ppid = kServiceManager, .cpu = 0.2,
         .expected = V::likelyLeftover},
        {.what = "child of another user's manager", .ppid = kOtherManager, .cpu = 0.2, .expected = V::active},
        {.what = "orphan that still works", .ppid = 1, .cpu = 1.0, .idle = 4000, .expected = V::active},
        {.what = "orphan of another user", .ppid = 1, .uid = 0, .cpu = 0.2, .expected = V::active},
        {.what = "orphan system program", .ppid = 1, .path = "/usr/libexec/agent", .cpu = 0.2, .expected = V::active},
        {.what = "orphan without a readable path", .ppid = 1, .path = "", .cpu = 0.2, .expected = V::active},
        {.what = "orphan daemon", .ppid = 1, .cpu = 0.2, .kind = K::daemon, .expected = V::active},
        {.what = "orphan tool", .ppid = 1, .cpu = 0.2, .kind = K::tool, .expected = V::active},
        {.what = "daemon whose launcher has gone", .ppid = 1, .cpu = 0.2, .chain = {5000}, .kind = K::daemon,
         .expected = V::likelyLeftover},
        {.what = "launcher gone behind live ones", .cpu = 0.5, .chain = {1, 812, 7000}, .expected = V::likelyLeftover},
        {.what = "launcher gone but working", .cpu = 3, .chain = {7000}, .expected = V::active},
        {.what = "every launcher alive", .cpu = 0.5, .idle = 1800, .chain = {812, kServiceManager},
         .expected = V::idleExpected},
        {.what = "half a gigabyte is not frozen", .cpu = 0, .footprintGB = 0.5, .idle = 400, .expected = V::active},
        {.what = "frozen", .cpu = 0, .footprintGB = 0.6, .idle = 300, .expected = V::frozen},
        {.what = "idle a second short", .cpu = 0.9, .idle = 1799, .expected = V::active},
        {.what = "idle long enough", .cpu = 0.9, .idle = 1800, .expected = V::idleExpected},
    };
    for (const Row& row : rows) {
        const TrackedProcess process = processOf(row);
        std::optional<TrackedProcess> previous;
        if (row.previousCpu) {
            previous = process;
            previous->cpuPct = *row.previousCpu;
        }
        auto processes = scan;
        processes.push_back(process);
        EXPECT_EQ(judgeProcess(process, previous ? &*previous : nullptr, live, processes, kUser, table), row.expected)
            << row.what;
    }
}

TEST_F(ProcessVerdictsTest, ServicesTheUserManagerRunsAreItsOwnNotAdopted) {
    TrackedProcess pipewire = processOf({.what = "", .pid = 4100, .ppid = kServiceManager});
    TrackedProcess server = processOf({.what = "", .pid = 4200, .ppid = kServiceManager});
    proc.write("4100/cgroup", "0::/user.slice/user-1000.slice/user@1000.service/session.slice/pipewire.service\n");
    proc.write("4200/cgroup", "0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
                              "app-gnome-org.gnome.Terminal-2211.scope\n");
    auto processes = scan;
    processes.insert(processes.end(), {pipewire, server});
    EXPECT_FALSE(isAdoptedOrphan(pipewire, processes, kUser, table));
    EXPECT_TRUE(isAdoptedOrphan(server, processes, kUser, table));
    live.insert({4100, 4200});
    EXPECT_EQ(judgeProcess(pipewire, nullptr, live, processes, kUser, table), Verdict::active);
    EXPECT_EQ(judgeProcess(server, nullptr, live, processes, kUser, table), Verdict::likelyLeftover);
}

TEST_F(ProcessVerdictsTest, ThePassJudgesAgainstThePreviousScanAndRefreshesAgentEvidence) {
    TrackedProcess hot = processOf({.what = "", .pid = 4000, .cpu = 90});
    TrackedProcess agent = processOf({.what = "", .pid = 4001, .cpu = 5});
    agent.executablePath = "/home/ada/.claude/local/claude";
    agent.verdict = Verdict::frozen;  // stale, from an earlier pass
    const Date at{std::chrono::seconds(1'800'000'000)};
    ProcessSnapshot current(at, {hot, agent});

    // No previous scan: nothing to compare with, so the busy one is an anomaly.
    ProcessSnapshot first = applyVerdicts(current, std::nullopt, kUser, table);
    EXPECT_EQ(first.at, at);
    ASSERT_EQ(first.processes().size(), 2u);
    EXPECT_EQ(first.process(4000)->verdict, Verdict::anomaly);
    EXPECT_EQ(first.process(4001)->verdict, Verdict::active);
    EXPECT_TRUE(first.process(4001)->agent.isAgent);
    EXPECT_EQ(first.process(4001)->agent.reasons, std::vector<std::string>{"installed under /.claude/"});
    EXPECT_FALSE(first.process(4000)->agent.isAgent);
    EXPECT_FALSE(first.signersResolved);

    // Against a scan where it was busier already: not climbing, so active.
    hot.cpuPct = 95;
    ProcessSnapshot previous(at, {hot});
    ProcessSnapshot second = applyVerdicts(current, previous, kUser, table);
    EXPECT_EQ(second.processes()[0].pid, 4000);
    EXPECT_EQ(second.process(4000)->verdict, Verdict::active);

    // The evidence of a process whose own facts are unchanged since the last
    // pass is carried over, not looked for again; new facts are looked at.
    TrackedProcess judged = *first.process(4001);
    judged.agent.reasons = {"carried over"};
    ProcessSnapshot earlier(at, {judged});
    EXPECT_EQ(applyVerdicts(current, earlier, kUser, table).process(4001)->agent.reasons,
              std::vector<std::string>{"carried over"});
    const struct {
        const char* changed;
        void (*change)(TrackedProcess&);
    } changes[] = {
        {"arguments", [](TrackedProcess& p) { p.args = "claude --mcp-server"; }},
        {"key names", [](TrackedProcess& p) { p.apiKeyEnv = {"ANTHROPIC_API_KEY"}; }},
        {"start time", [](TrackedProcess& p) { p.startTime += 1; }},
        {"executable", [](TrackedProcess& p) { p.executablePath = "/usr/bin/claude"; }},
    };
    for (const auto& c : changes) {
        TrackedProcess now = agent;
        c.change(now);
        ProcessSnapshot again(at, {now});
        EXPECT_NE(applyVerdicts(again, earlier, kUser, table).process(4001)->agent.reasons,
                  std::vector<std::string>{"carried over"})
            << c.changed;
    }

    // The signer pass of a round keeps what the round's first pass found
    // (ahead of the last scan's), and looks again at a process given a
    // signer since.
    TrackedProcess cheapJudged = *first.process(4001);
    cheapJudged.agent.reasons = {"found this round"};
    ProcessSnapshot cheap(at, {cheapJudged});
    EXPECT_EQ(applyVerdicts(current, earlier, kUser, table, &cheap).process(4001)->agent.reasons,
              std::vector<std::string>{"found this round"});
    TrackedProcess signedAgent = agent;
    signedAgent.signer = SignerIdentity{"Anthropic", "TEAM", std::nullopt, SignerIdentity::Trust::developerID};
    const auto resigned = applyVerdicts(ProcessSnapshot(at, {signedAgent}), earlier, kUser, table, &cheap);
    EXPECT_EQ(resigned.process(4001)->agent.reasons,
              (std::vector<std::string>{"signed: Claude", "installed under /.claude/"}));
}

// The first pass of a round has no signers while the last round's snapshot
// has them: the evidence is carried over unless the signer names an AI
// vendor, and what is carried is what a fresh look would find.
TEST_F(ProcessVerdictsTest, ASignerNamingNoVendorIsNoNewFactForTheEvidence) {
    using Trust = SignerIdentity::Trust;
    const Date at{std::chrono::seconds(1'800'000'000)};
    const std::optional<SignerIdentity> none;
    const SignerIdentity unsignedCode{.trust = Trust::unsignedCode};
    const SignerIdentity developer{"Some Tools Ltd", "TEAM1", "com.sometools.cli", Trust::developerID};
    const SignerIdentity anthropic{"Anthropic", "TEAM2", std::nullopt, Trust::developerID};
    const SignerIdentity otherAnthropic{"Anthropic PBC", "TEAM3", std::nullopt, Trust::developerID};
    const SignerIdentity openAI{"OpenAI", "TEAM4", std::nullopt, Trust::developerID};
    const SignerIdentity invalidAnthropic{"Anthropic", "TEAM2", std::nullopt, Trust::invalid};
    const struct {
        const char* what;
        std::optional<SignerIdentity> judgedWith, now;
        bool carried;
    } cases[] = {
        {"the first pass against a signed round", unsignedCode, none, true},
        {"the signer pass after a first pass", none, developer, true},
        {"another signer, no vendor either", unsignedCode, developer, true},
        {"a broken signature of a vendor", none, invalidAnthropic, true},
        {"the same vendor by another name", anthropic, otherAnthropic, true},
        {"a vendor's signer added", none, anthropic, false},
        {"a vendor's signer gone", anthropic, none, false},
        {"another vendor", anthropic, openAI, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* path : {"/home/ada/bin/server", "/home/ada/.claude/local/claude"}) {
            TrackedProcess before = processOf({.what = "", .pid = 4001, .path = path});
            before.signer = c.judgedWith;
            before.agent = AgentClassifier::classify(before);
            TrackedProcess now = before;
            now.signer = c.now;
            now.agent = AgentEvidence::none();
            const AgentEvidence found = applyVerdicts(ProcessSnapshot(at, {now}), ProcessSnapshot(at, {before}),
                                                      kUser, table)
                                            .process(4001)
                                            ->agent;
            EXPECT_EQ(found, AgentClassifier::classify(now)) << path;
            // Marked evidence shows whether it was carried or looked for again.
            TrackedProcess marked = before;
            marked.agent.reasons = {"carried over"};
            const auto again = applyVerdicts(ProcessSnapshot(at, {now}), ProcessSnapshot(at, {marked}), kUser, table);
            EXPECT_EQ(again.process(4001)->agent.reasons == std::vector<std::string>{"carried over"}, c.carried)
                << path;
        }
    }
}

}  // namespace
}  // namespace processVerdictsTest
}  // namespace vantry
