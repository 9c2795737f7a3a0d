/*
 * Checks when a sweep starts, what it ends and how it is reported. The inputs decide whether there
 * is a trigger; the sweep then picks idle servers and orphans, signals them through replaceable
 * tools and returns an outcome, from which the label is made together with the trigger. Finished
 * sweeps are gathered in a list for the day. The processes are made up and termination is a fake,
 * so nothing real is signalled and the tokens handed over can be compared one by one.
 */
#include "ProcessFixtures.h"
#include "monitoring/Autopilot.h"

#include <gtest/gtest.h>

namespace vantry {
namespace autopilotTest {
namespace {

using namespace std::chrono_literals;
using test::proc;

// Gives no trigger by itself, so a row's result comes from its edit alone. The table also relies
// on the defaults having the autopilot and its switches on and the overview showing; a changed
// default would turn several rows.
AutopilotInputs base() {
    AutopilotInputs in;
    in.health = Health::flowing;
    in.now = 10'000;
    return in;
}

TEST(AutopilotTest, EvaluationTable) {
    struct Case {
        const char* name;
        std::function<void(AutopilotInputs&)> edit;
        // The first flag stands for tight health and the second for a prediction. Both false is a
        // sweep for idleness, which differs from no sweep at all.
        std::optional<SweepTrigger> want;
    };
    // Rows about a blocker also set the health to clogged, which would trigger by itself, so an
    // empty result can only be the blocker's doing. The two limits differ at their edge: idling
    // must exceed 120 s, while a gap of exactly 60 s since the last start is enough.
    std::vector<Case> cases = {
        {"calm and busy user: nothing", [](auto&) {}, std::nullopt},
        {"idle exactly 120 s is not idle", [](auto& in) { in.idleSeconds = 120; }, std::nullopt},
        {"idle 121 s", [](auto& in) { in.idleSeconds = 121; }, SweepTrigger{false, false}},
        {"idle but schedIdle off", [](auto& in) { in.idleSeconds = 500; in.settings.schedIdle = false; }, std::nullopt},
        {"backing up is tight", [](auto& in) { in.health = Health::backingUp; }, SweepTrigger{true, false}},
        {"clogged is tight", [](auto& in) { in.health = Health::clogged; }, SweepTrigger{true, false}},
        {"unknown health is never tight", [](auto& in) { in.health = Health::unknown; }, std::nullopt},
        {"tight but schedTight off", [](auto& in) { in.health = Health::clogged; in.settings.schedTight = false; }, std::nullopt},
        {"prediction alone with pre-clear on", [](auto& in) { in.hasPrediction = true; }, SweepTrigger{false, true}},
        {"prediction alone with pre-clear off",
         [](auto& in) { in.hasPrediction = true; in.settings.preClearEnabled = false; }, std::nullopt},
        {"disabled", [](auto& in) { in.health = Health::clogged; in.settings.enabled = false; }, std::nullopt},
        {"build running with pause during builds",
         [](auto& in) { in.health = Health::clogged; in.buildActive = true; }, std::nullopt},
        {"build running without pause during builds",
         [](auto& in) { in.health = Health::clogged; in.buildActive = true; in.settings.pauseDuringBuilds = false; },
         SweepTrigger{true, false}},
        {"not on the overview phase", [](auto& in) { in.health = Health::clogged; in.onOverview = false; }, std::nullopt},
        {"a sweep is running", [](auto& in) { in.health = Health::clogged; in.sweepRunning = true; }, std::nullopt},
        {"59 s after the last start", [](auto& in) { in.health = Health::clogged; in.lastSweepAt = in.now - 59; }, std::nullopt},
        {"60 s after the last start", [](auto& in) { in.health = Health::clogged; in.lastSweepAt = in.now - 60; },
         SweepTrigger{true, false}},
    };
    for (const auto& c : cases) {
        auto in = base();
        c.edit(in);
        EXPECT_EQ(evaluateAutopilot(in), c.want) << c.name;
    }
}

// Records the tokens of each call and reports a pid as still running if it is among the survivors,
// otherwise as ended. It also checks in each call that the sweep asks without force and with a
// grace of 0.3.
struct FakeTerminate {
    std::vector<std::vector<ProcessToken>> calls;
    std::set<std::int32_t> survivors;
    TerminationResult operator()(const std::vector<ProcessToken>& tokens, bool force, double grace) {
        EXPECT_FALSE(force);
        EXPECT_DOUBLE_EQ(grace, 0.3);
        calls.push_back(tokens);
        TerminationResult r;
        for (auto& t : tokens) (survivors.contains(t.pid) ? r.stillRunning : r.ended).push_back(t.pid);
        return r;
    }
};

// Varies only what the tests look at: the pid, the name that appears in the label, and the size
// that goes into the freed sum.
OrphanedProcess orphan(std::int32_t pid, std::string by, double gb) {
    return OrphanedProcess{pid, "child", gb, std::nullopt, std::move(by), 9, {}};
}

TEST(AutopilotTest, SweepSignalsQualifiedServersAndOrphansWithTheirRecordedStartTimes) {
    std::vector<TrackedProcess> processes = {proc(100, "vite"), proc(101, "tsserver"), proc(200, "node"),
                                             proc(300, "python")};
    auto terminate = std::make_shared<FakeTerminate>();
    SweepTools tools;
    // The third value is the idle time, and 600 is the least that qualifies: 101 with 599 is left
    // alone, however large it is.
    tools.idleServers = [](const auto&) {
        return std::vector<IdleServer>{{100, "Vite dev server", 600, 1.25}, {101, "tsserver", 599, 2.0},
                                       {300, "python", 7200, 0.5}};
    };
    // Holds the fake by shared pointer, so that calls recorded during the sweep are the ones the
    // test reads afterwards.
    tools.terminate = [terminate](auto& t, bool f, double g) { return (*terminate)(t, f, g); };

    // 300 is both a server and an orphan; 400 is an orphan the snapshot no longer holds.
    auto outcome = reapSweepTargets(processes, {orphan(200, "Claude Code", 0.75), orphan(300, "Codex", 0.5),
                                                orphan(400, "Codex", 3.0)}, tools);
    ASSERT_EQ(terminate->calls.size(), 1u);
    // Servers come first, then the orphans not yet listed, so 300 appears once and ahead of 200. A
    // token pairs the pid with the start time from the snapshot; 400 isn't in the snapshot, so it
    // gets no token.
    EXPECT_EQ(terminate->calls[0], (std::vector<ProcessToken>{{100, 1100}, {300, 1300}, {200, 1200}}));
    EXPECT_EQ(outcome.servers.size(), 2u);
    // 300 is listed under both kinds, while 400 is missing here as well as in the freed sum.
    EXPECT_EQ(outcome.orphans.size(), 2u);
    EXPECT_EQ(outcome.ended, (std::set<std::int32_t>{100, 200, 300}));
    EXPECT_DOUBLE_EQ(outcome.freedGB, 1.25 + 0.5 + 0.75);  // 300 counted once
    EXPECT_EQ(sweepLabel(outcome, {}), "Idle sweep \u00b7 orphans + leftovers");
}

TEST(AutopilotTest, NothingQualifiedSignalsNothing) {
    auto terminate = std::make_shared<FakeTerminate>();
    SweepTools tools;
    tools.idleServers = [](const auto&) { return std::vector<IdleServer>{{100, "vite", 599, 1}}; };
    tools.terminate = [terminate](auto& t, bool f, double g) { return (*terminate)(t, f, g); };
    // The server is one short of the idle limit and the orphan isn't among the processes. With no
    // token left, terminate isn't called at all, not even with an empty list.
    auto outcome = reapSweepTargets({proc(100, "vite")}, {orphan(5, "Codex", 1)}, tools);
    EXPECT_TRUE(terminate->calls.empty());
    EXPECT_TRUE(outcome.servers.empty());
    EXPECT_TRUE(outcome.orphans.empty());
    EXPECT_EQ(outcome.freedGB, 0);
}

TEST(AutopilotTest, SurvivorsAddNothingToTheFreedAmount) {
    auto terminate = std::make_shared<FakeTerminate>();
    terminate->survivors = {200, 201};
    SweepTools tools;
    // No idleServers tool is set in this test; the sweep goes on with the orphans alone.
    tools.terminate = [terminate](auto& t, bool f, double g) { return (*terminate)(t, f, g); };
    auto outcome = reapSweepTargets({proc(200, "a"), proc(201, "b")}, {orphan(200, "b", 1), orphan(201, "a", 1)}, tools);
    EXPECT_TRUE(outcome.ended.empty());
    EXPECT_EQ(outcome.freedGB, 0);
    // Orphans that outlive the signal remain in the outcome and in the label, although they count
    // neither as ended nor as freed.
    EXPECT_EQ(outcome.orphans.size(), 2u);
    EXPECT_EQ(sweepLabel(outcome, {}), "Orphan sweep \u00b7 a, b");
}

TEST(AutopilotTest, LabelTable) {
    SweepOutcome servers;
    servers.servers = {{1, "x", 900, 1}};
    // With both flags set, pressure decides the wording.
    EXPECT_EQ(sweepLabel(servers, {true, true}), "Pressure spike \u00b7 idle servers");
    EXPECT_EQ(sweepLabel(servers, {false, true}), "Pre-clear \u00b7 ahead of a predicted spike");
    EXPECT_EQ(sweepLabel(servers, {false, false}), "Idle sweep \u00b7 idle servers");
    SweepOutcome orphans;
    // An outcome with orphans only is named after them whatever the trigger: the names are sorted
    // and repeats dropped, so b, a, a becomes "a, b".
    orphans.orphans = {orphan(1, "b", 0), orphan(2, "a", 0), orphan(3, "a", 0)};
    EXPECT_EQ(sweepLabel(orphans, {true, false}), "Orphan sweep \u00b7 a, b");
}

TEST(AutopilotTest, TodaysSweepsDropEarlierDays) {
    Date now = std::chrono::system_clock::now();
    // 48 hours back is an earlier day at any hour the test may run. Its 3.0 drops out, leaving 1.0
    // + 0.5 = 1.5.
    std::vector<AutopilotSweep> sweeps = {AutopilotSweep{UUID::random(), now - 48h, "old", 3.0},
                                          AutopilotSweep{UUID::random(), now, "today", 1.0}};
    auto updated = appendTodaySweep(sweeps, AutopilotSweep{UUID::random(), now, "new", 0.5}, now);
    ASSERT_EQ(updated.size(), 2u);
    EXPECT_EQ(updated.back().label, "new");
    EXPECT_DOUBLE_EQ(sweepTotalGB(updated), 1.5);
    // The first sweep of a new day starts the total over: yesterday's 2 is gone and the new one
    // adds 0.
    auto fresh = appendTodaySweep({AutopilotSweep{UUID::random(), now - 24h, "yesterday", 2}},
                                  AutopilotSweep{UUID::random(), now, "new", 0}, now);
    EXPECT_DOUBLE_EQ(sweepTotalGB(fresh), 0);
}

}  // namespace
}  // namespace autopilotTest
}  // namespace vantry
