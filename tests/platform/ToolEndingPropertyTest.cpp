// How a tool ended, as the classifier tells it, over generated endings at
// the steps of every kind of act: what each ending must come to is read off
// the ending itself (the signal drawn, the status, the words printed), and
// planted classifiers, each wrong for one kind of ending, show the property
// finds that kind.
#include "platform/ToolEnding.h"
#include "base/Text.h"
#include "support/GenProperty.h"
#include "support/GenToolEndings.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <functional>
#include <sstream>

namespace vantry {
namespace toolEndingPropertyTest {

using test::ToolEnding;
using Kind = ToolEnding::Kind;
using Classifier = std::function<Outcome(const ToolStep&, const ShellResult&)>;

ToolStep stepOf(std::string tool, std::string doing, ToolFamily family, bool changes, bool prompt) {
    ToolStep step;
    step.tool = std::move(tool);
    step.doing = std::move(doing);
    step.family = family;
    step.changes = changes;
    step.behindPrompt = prompt;
    step.limitSeconds = prompt ? std::nullopt : std::optional<double>(30);
    return step;
}

// The steps acts run, each with the voice its tool speaks in.
struct Shape {
    ToolStep step;
    test::ToolVoice voice;
};
const std::vector<Shape>& shapes() {
    static const std::vector<Shape> all = {
        {stepOf("apt-get", "remove Tfive Fixture", ToolFamily::packages, true, true), test::ToolVoice::packages},
        {stepOf("apt-get", "plan the removal of Tfive Fixture", ToolFamily::packages, false, false),
         test::ToolVoice::packages},
        {stepOf("systemctl", "turn off tfive.service", ToolFamily::units, true, false), test::ToolVoice::units},
        {stepOf("systemctl", "turn on tfive.service", ToolFamily::units, true, true), test::ToolVoice::units},
        {stepOf("tracker3", "reset the index", ToolFamily::generic, true, false), test::ToolVoice::anyTool},
    };
    return all;
}

const OutcomeAct kAct{"change it", "changed"};

// What the classifier says of the ending at the step, held against what
// the ending is; "" when the two agree.
std::string misread(const Classifier& classify, const ToolStep& step, const ToolEnding& ending) {
    const test::ExpectedEnding expected = test::expectedEnding(ending, false, step.behindPrompt);
    const Outcome said = classify(step, ending.asShellResult());
    std::ostringstream wrong;
    if (said.kind != expected.kind) wrong << "said " << outcomeKindName(said) << "; ";
    if (expected.refusal && said.kind == OutcomeKind::refused && said.refusal != *expected.refusal) {
        wrong << "refused by someone else; ";
    }
    const bool atPromptMatters = expected.kind == OutcomeKind::stopped || expected.kind == OutcomeKind::refused;
    if (atPromptMatters && said.atPrompt != expected.atPrompt) wrong << "at the prompt: " << said.atPrompt << "; ";
    using Absent = test::ExpectedEnding::Absent;
    if (expected.absent == Absent::prompt && said.tool != "pkexec") wrong << "names " << said.tool << " missing; ";
    if (expected.absent == Absent::tool && said.tool != step.tool) wrong << "names " << said.tool << " missing; ";
    if (expected.absent == Absent::unit && said.subject != "that unit") wrong << "names " << said.subject << " missing; ";
    const char* manager = step.behindPrompt ? "the system's service manager" : "the session's service manager";
    if (expected.absent == Absent::manager && said.subject != manager) wrong << "names " << said.subject << " missing; ";
    const std::string sentence = outcomeSentence(said, kAct);
    if (expected.kind == OutcomeKind::failed && sentence.find(step.tool + " could not " + step.doing) != 0) {
        wrong << "says \"" << sentence << "\"; ";
    }
    // What the tool wrote is kept for Details, never said.
    const ShellResult result = ending.asShellResult();
    for (const std::string* text : {&result.out, &result.err}) {
        for (auto line : splitLines(*text)) {
            const std::string printed = trimmed(std::string(line));
            if (printed.size() > 3 && sentence.find(printed) != std::string::npos) wrong << "says \"" << printed << "\"; ";
        }
    }
    if (wrong.tellp() > 0) wrong << "for " << test::described(expected);
    return wrong.str();
}

test::PropertyRun runEndings(const Classifier& classify, int cases = test::kPropertyCases) {
    return test::runProperty("every ending is said as the ending it is", [&] {
        const Shape& shape = *rc::gen::elementOf(shapes());
        const ToolEnding ending = *test::genToolEnding({shape.voice, shape.step.behindPrompt, {}});
        RC_LOG() << shape.step.tool << " to " << shape.step.doing << (shape.step.behindPrompt ? ", behind the prompt" : "")
                 << ": " << ending << "\n";
        RC_ASSERT(misread(classify, shape.step, ending) == std::string());
    }, cases);
}

TEST(ToolEndingProperty, EveryEndingIsSaidAsTheEndingItIs) {
    const auto run = runEndings(classifyEnding);
    EXPECT_TRUE(run.passed) << run.report;
}

// The runner marks a signal; an exit of the same number is the tool's own,
// and a shell's 128 + n is a signal passed on. Over generated exits and
// signals, at the prompt and past it: a signal the runner marks is stopped,
// one a shell passed on is stopped when it is sent to end a run (Ctrl-C,
// a hang-up, a kill) and the tool's failure when it is a crash, and the
// same number unmarked is never stopped.
VANTRY_PROPERTY(ToolEndingProperty, ASignalIsToldFromAnExitOfTheSameNumber, ()) {
    const ToolEnding ending = *test::genToolEnding({Kind::exited, Kind::signalled, Kind::passedOn});
    ToolStep step = shapes().front().step;
    step.behindPrompt = *rc::gen::arbitrary<bool>();
    const ShellResult result = ending.asShellResult();
    const Outcome outcome = classifyEnding(step, result);
    const bool stopped = ending.kind == Kind::signalled ||
                         (ending.kind == Kind::passedOn && test::endsARunOnPurpose(ending.signal));
    if (stopped) {
        RC_ASSERT(outcome.kind == OutcomeKind::stopped);
        RC_ASSERT(outcome.atPrompt == test::expectedEnding(ending, false, step.behindPrompt).atPrompt);
    } else {
        RC_ASSERT(outcome.kind != OutcomeKind::stopped);
    }
    if (ending.kind == Kind::signalled) {
        ShellResult unmarked = result;
        unmarked.signal = 0;
        RC_ASSERT(unmarked.exit == ending.signal);
        RC_ASSERT(classifyEnding(step, unmarked).kind != OutcomeKind::stopped);
    }
}

// Each plant is the classifier with one kind of ending read wrongly; the
// property must fail on it and show a case of that kind. Some words come up
// once in a few hundred cases, so a plant runs long enough to meet them
// whatever the seed (a caught plant stops at its first failure).
void expectCaught(const Classifier& planted, const std::string& shown) {
    const auto run = runEndings(planted, 10 * test::kPropertyCases);
    EXPECT_FALSE(run.passed) << "the planted classifier passed";
    EXPECT_NE(run.report.find(shown), std::string::npos) << run.report;
}

Outcome failedAt(const ToolStep& step, const ShellResult& result) {
    return Outcome::failedStep(step.tool, step.doing, !step.changes, printedText(result));
}

TEST(ToolEndingProperty, APlantThatMissesCtrlCPassedOnIsCaught) {
    expectCaught([](const ToolStep& step, const ShellResult& result) {
        if (result.signal == 0 && result.exit == 128 + SIGINT) return failedAt(step, result);
        return classifyEnding(step, result);
    }, "for SIGINT");
}

TEST(ToolEndingProperty, APlantThatKnowsOnlyTermKillAndIntIsCaught) {
    expectCaught([](const ToolStep& step, const ShellResult& result) {
        if (result.signal != 0 && result.signal != SIGTERM && result.signal != SIGKILL && result.signal != SIGINT) {
            return failedAt(step, result);
        }
        return classifyEnding(step, result);
    }, "signalled by");
}

TEST(ToolEndingProperty, APlantThatTakesErrorsPrintedOnSuccessForAFailureIsCaught) {
    expectCaught([](const ToolStep& step, const ShellResult& result) {
        const std::string said = result.err;
        if (result.exit == 0 && (said.find("Permission denied") != std::string::npos ||
                                 said.find("Could not get lock") != std::string::npos ||
                                 said.find("Failed") != std::string::npos)) {
            return failedAt(step, result);
        }
        return classifyEnding(step, result);
    }, "\", 0");
}

TEST(ToolEndingProperty, APlantThatCallsEveryLockWordBusyIsCaught) {
    expectCaught([](const ToolStep& step, const ShellResult& result) {
        const std::string said = result.err;
        if (result.exit != 0 && (said.find("lock") != std::string::npos || said.find("Lock") != std::string::npos)) {
            return Outcome::busyWith("another install", step.tool, said);
        }
        return classifyEnding(step, result);
    }, "lockUnopened");
}

TEST(ToolEndingProperty, APlantThatTakesABusErrorForAMissingToolIsCaught) {
    expectCaught([](const ToolStep& step, const ShellResult& result) {
        // systemctl's own words, not pkexec's before it.
        const bool systemctls = !step.behindPrompt || passedThePrompt(result);
        if (step.family == ToolFamily::units && systemctls && result.exit > 0 &&
            result.err.find("No such file or directory") != std::string::npos) {
            Outcome missing = Outcome::missing(step.tool);
            missing.tool = step.tool;
            return missing;
        }
        return classifyEnding(step, result);
    }, "bus");
}

TEST(ToolEndingProperty, APlantThatHearsEveryRefusalOfThePromptAsNotPermittedIsCaught) {
    expectCaught([](const ToolStep& step, const ShellResult& result) {
        if (step.behindPrompt && !passedThePrompt(result) && result.exit == 127) {
            Outcome refused = Outcome::refusedBy(Refusal::notPermitted);
            refused.atPrompt = true;
            return refused;
        }
        return classifyEnding(step, result);
    }, "\"pkexec: ");
}

}  // namespace toolEndingPropertyTest
}  // namespace vantry
