// How a tool ended, as the classifier tells it: the named endings a person
// should read, each with the outcome and the sentence it gives.
#include "platform/ToolEnding.h"
#include "base/Text.h"
#include "support/FakeCommandRunner.h"
#include "support/GenProperty.h"
#include "support/GenToolEndings.h"

#include <gtest/gtest.h>

#include <signal.h>

namespace vantry {
namespace toolEndingTest {

const OutcomeAct kRemove{"remove", "removed"};

ToolStep removal() {
    ToolStep step;
    step.tool = "apt-get";
    step.doing = "remove Tfive Fixture";
    step.family = ToolFamily::packages;
    step.changes = true;
    step.behindPrompt = true;
    return step;
}

ToolStep planning() {
    ToolStep step;
    step.tool = "apt-get";
    step.doing = "plan the removal of Tfive Fixture";
    step.family = ToolFamily::packages;
    step.limitSeconds = 2;
    return step;
}

ShellResult ended(int exit, std::string err = {}, std::string out = {}) {
    ShellResult result;
    result.exit = exit;
    result.err = std::move(err);
    result.out = std::move(out);
    return result;
}

ShellResult signalled(int number, std::string out = {}) {
    ShellResult result = ended(number, {}, std::move(out));
    result.signal = number;
    return result;
}

ShellResult timedOut() {
    ShellResult result = ended(-2, "timed out after 2s");
    result.timedOut = true;
    return result;
}

constexpr const char* kFrontendLock =
    "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)\n"
    "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?\n";

TEST(ToolEndingTest, EachEndingIsSaidAsItselfAndNeverInTheToolsOwnWords) {
    struct Row {
        const char* name;
        ToolStep step;
        ShellResult result;
        std::string kind;
        std::string sentence;
    };
    const std::vector<Row> rows = {
        {"the prompt ended by SIGTERM", removal(), signalled(SIGTERM), "stopped at the prompt",
         "The administrator prompt was closed before anything ran, so nothing was removed."},
        {"a wrapper passing on 143", removal(), ended(143), "stopped at the prompt",
         "The administrator prompt was closed before anything ran, so nothing was removed."},
        {"a shell passing on Ctrl-C as 130", removal(), ended(130), "stopped at the prompt",
         "The administrator prompt was closed before anything ran, so nothing was removed."},
        {"a shell passing on Ctrl-C after apt-get started", removal(), ended(130, "", "Reading package lists...\n"),
         "stopped", "apt-get was stopped before it could remove Tfive Fixture."},
        {"a crash passed on as 139 is the tool's failure", removal(), ended(139, "", "Reading package lists...\n"),
         "failed", "apt-get could not remove Tfive Fixture."},
        {"apt-get ended by SIGKILL after it started", removal(), signalled(SIGKILL, "Reading package lists...\n"),
         "stopped", "apt-get was stopped before it could remove Tfive Fixture."},
        {"the prompt dismissed", removal(), ended(126), "refused: dismissed",
         "The administrator prompt was dismissed, so nothing was removed."},
        {"no agent", removal(), ended(127, "Error executing command as another user: No authentication agent found.\n"),
         "refused: no way to ask",
         "This computer has no way to ask for an administrator's approval, so nothing was removed."},
        {"not authorised", removal(), ended(127, "Error executing command as another user: Not authorized\n"),
         "refused: not permitted", "That isn't permitted here, so nothing was removed."},
        {"the program behind the prompt missing", removal(),
         ended(127, "Cannot run program /usr/bin/apt-get: No such file or directory\n"), "unavailable",
         "apt-get is missing, so nothing was removed."},
        {"no pkexec", removal(), ended(-1, "pkexec: not found"), "unavailable",
         "The administrator prompt (pkexec) is missing, so nothing was removed."},
        {"dpkg's frontend lock held", removal(), ended(100, kFrontendLock, "Reading package lists...\n"), "busy",
         "Another install is running, so nothing was removed."},
        {"apt-get not run as root", removal(),
         ended(100,
               "E: Could not open lock file /var/lib/dpkg/lock-frontend - open (13: Permission denied)\n"
               "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), are you root?\n",
               "Reading package lists...\n"),
         "refused: not permitted", "That isn't permitted here, so nothing was removed."},
        {"dpkg's exit 2 naming a lock", removal(),
         ended(2, "dpkg: error: dpkg frontend lock was locked by another process with pid 77\n"), "busy",
         "Another install is running, so nothing was removed."},
        {"the plan past its limit", planning(), timedOut(), "timed out",
         "apt-get took longer than 2 seconds to plan the removal of Tfive Fixture, so nothing was removed."},
        {"the plan failing on its own", planning(), ended(100, "E: Unable to locate package tfive\n"), "failed",
         "apt-get could not plan the removal of Tfive Fixture, so nothing was removed."},
        {"the removal failing after it ran", removal(),
         ended(100, "E: Sub-process /usr/bin/dpkg returned an error code (1)\n", "Reading package lists...\n"),
         "failed", "apt-get could not remove Tfive Fixture."},
        {"the removal done", removal(), ended(0, "", "Removing tfive ...\n"), "done", ""},
        {"nothing to remove", removal(), ended(0, "", "Package 'tfive' is not installed, so not removed\n"),
         "nothing to do", "There was nothing to remove."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome outcome = classifyEnding(row.step, row.result);
        EXPECT_EQ(outcomeKindName(outcome), row.kind);
        const std::string sentence = outcomeSentence(outcome, kRemove);
        EXPECT_EQ(sentence, row.sentence);
        // What the tool wrote is kept for Details, never said.
        if (!row.result.err.empty()) {
            EXPECT_EQ(outcome.detail, printedText(row.result));
            EXPECT_EQ(sentence.find(lastToolLine(row.result)), std::string::npos);
        }
    }
}

TEST(ToolEndingTest, OtherToolsWordTheirOwnAbsencesAndHolds) {
    ToolStep mute{"pactl", "mute the microphone", ToolFamily::sound, true, false, 120, {}};
    const Outcome noServer = classifyEnding(mute, ended(1, "Connection failure: Connection refused\n"));
    EXPECT_EQ(noServer.kind, OutcomeKind::unavailable);
    EXPECT_EQ(noServer.subject, "the sound server");
    EXPECT_EQ(noServer.tool, "pactl");
    const Outcome noPactl = classifyEnding(mute, ended(-1, "pactl: not found"));
    EXPECT_EQ(noPactl.kind, OutcomeKind::unavailable);
    EXPECT_EQ(noPactl.subject, "pactl");

    ToolStep snap{"snap", "remove tfive", ToolFamily::snap, true, false, 600, {}};
    EXPECT_EQ(classifyEnding(snap, ended(1, "error: snap \"tfive\" has \"refresh-snap\" change in progress\n")).kind,
              OutcomeKind::busy);
    ToolStep unit{"systemctl", "turn off tfive.service", ToolFamily::units, true, false, 30, {}};
    EXPECT_TRUE(classifyEnding(unit, ended(1, "Failed to disable unit: Interactive authentication required.\n"))
                    .isRefusal(Refusal::noWayToAsk));
    ToolStep key{"gsettings", "change the setting", ToolFamily::settings, true, false, 30, {}};
    EXPECT_EQ(classifyEnding(key, ended(1, "No such key \u201cshow-hidden\u201d\n")).kind, OutcomeKind::unavailable);
    // "block" is no lock.
    EXPECT_EQ(classifyEnding(removal(), ended(2, "dpkg: error: block device full\n", "x\n")).kind, OutcomeKind::failed);
}

TEST(ToolEndingTest, AStepRunsBehindThePromptWithItsLimit) {
    test::FakeCommandRunner runner;
    runner.answer("pkexec", {"/usr/bin/apt-get", "remove", "-y", "tfive"}, ended(126));
    const StepRun run = runStep(runner, removal(), "/usr/bin/apt-get", {"remove", "-y", "tfive"});
    EXPECT_TRUE(run.outcome.isRefusal(Refusal::dismissed));
    EXPECT_TRUE(run.outcome.atPrompt);
    ASSERT_EQ(runner.calls().size(), 1u);
    EXPECT_EQ(runner.calls()[0].timeoutSeconds, std::nullopt);
    EXPECT_EQ(waitingSentence(planning()), "Waiting for apt-get to plan the removal of Tfive Fixture\u2026");
}


}  // namespace toolEndingTest
}  // namespace vantry
