// Switching a unit on or off, over every route the product has (the
// user's own units and the global user units with systemctl --user, the
// system's units behind the administrator prompt), with systemctl and pkexec
// there or not, and generated endings of the switch in systemctl's and
// pkexec's own words: the switch runs the route's command and says how it
// ended as the ending is, told from the ending and the tools generated.
#include "apps/AppsFixture.h"
#include "apps/StartupSwitching.h"
#include "base/Text.h"
#include "support/Generators.h"

#include <gtest/gtest.h>

#include <functional>

namespace vantry {
namespace unitSwitchEndingPropertyTest {

using test::ToolEnding;
using Route = StartupSwitching::Route;
using Absent = test::ExpectedEnding::Absent;
using Ending = std::function<Outcome(const StartupItem&, bool, Route, const ShellResult&)>;

// A unit of each kind, where it lies, and the route it is switched by.
struct Placed {
    StartupItem::Kind kind;
    const char* folder;
    Route route;
    const char* named;
};
const std::vector<Placed>& placings() {
    static const std::vector<Placed> all = {
        {StartupItem::Kind::userAgent, "/home/ada/.config/systemd/user", Route::userShell, "as the user"},
        {StartupItem::Kind::globalAgent, "/etc/systemd/user", Route::userShell, "as the user, a global unit"},
        {StartupItem::Kind::daemon, "/etc/systemd/system", Route::adminPrompt, "behind the prompt"},
    };
    return all;
}

test::PropertyRun unitSwitches(const Ending& ending) {
    return test::runProperty("a unit switch says how its route ended", [&] {
        const Placed& placed = *rc::gen::elementOf(placings());
        const bool enable = *rc::gen::arbitrary<bool>();
        const bool behindPrompt = placed.route == Route::adminPrompt;
        const bool systemctlFound = *rc::gen::weightedElement<bool>({{1, false}, {7, true}});
        const bool promptFound = !behindPrompt || *rc::gen::weightedElement<bool>({{1, false}, {7, true}});
        const ToolEnding ended = *test::genToolEnding({test::ToolVoice::units, behindPrompt, {}});
        RC_LOG() << (enable ? "on, " : "off, ") << placed.named << (systemctlFound ? "" : ", no systemctl")
                 << (promptFound ? "" : ", no pkexec") << ": " << ended << "\n";
        const bool toolsFound = systemctlFound && promptFound;

        StartupItem item;
        item.label = "tfive.service";
        item.path = std::string(placed.folder) + "/tfive.service";
        item.id = item.path;
        item.kind = placed.kind;
        test::FakeCommandRunner runner;
        const std::string verb = enable ? "enable" : "disable";
        if (behindPrompt) {
            if (systemctlFound) test::answerLocateSystem(runner, "systemctl", "/usr/bin/systemctl");
            if (promptFound) test::answerLocateSystem(runner, "pkexec", "/usr/bin/pkexec");
            test::answerWith(runner, "/usr/bin/pkexec", {"/usr/bin/systemctl", verb, "--now", "--", "tfive.service"}, ended);
        } else if (systemctlFound) {
            test::answerLocate(runner, "systemctl", "/usr/bin/systemctl");
            test::answerWith(runner, "/usr/bin/systemctl", {"--user", verb, "--now", "--", "tfive.service"}, ended);
        }
        const Route route = StartupSwitching::route(item);
        RC_ASSERT(route == placed.route);
        const ShellResult result = StartupSwitching::run(runner, item, enable, route);
        const Outcome said = ending(item, enable, route, result);
        const std::string sentence = outcomeSentence(said, StartupSwitching::switchAct(enable));
        RC_LOG() << "said " << outcomeKindName(said) << ": " << sentence << "\n";

        // The route's command ran once, with its limit, where its tools were found.
        std::vector<test::FakeCommandRunner::Call> switches;
        for (const auto& call : runner.calls()) {
            if (call.executable != "/bin/sh") switches.push_back(call);
        }
        if (!toolsFound) {
            RC_ASSERT(switches.empty());
            RC_ASSERT(said.kind == OutcomeKind::unavailable);
            RC_ASSERT(said.tool == (promptFound ? "systemctl" : "pkexec"));
            return;
        }
        RC_ASSERT(switches.size() == 1u);
        RC_ASSERT(switches[0].executable == (behindPrompt ? "/usr/bin/pkexec" : "/usr/bin/systemctl"));
        RC_ASSERT(switches[0].timeoutSeconds == (behindPrompt ? std::nullopt : std::optional<double>(120)));

        const test::ExpectedEnding expected = test::expectedEnding(ended, false, behindPrompt);
        RC_LOG() << "expected " << test::described(expected) << "\n";
        RC_ASSERT(said.kind == expected.kind);
        if (expected.refusal) RC_ASSERT(said.refusal == *expected.refusal);
        if (expected.kind == OutcomeKind::stopped || expected.kind == OutcomeKind::refused) {
            RC_ASSERT(said.atPrompt == expected.atPrompt);
        }
        if (expected.absent == Absent::unit) RC_ASSERT(said.subject == "that unit");
        if (expected.absent == Absent::manager) {
            RC_ASSERT(said.subject ==
                      std::string(behindPrompt ? "the system's service manager" : "the session's service manager"));
        }
        if (expected.absent == Absent::tool) RC_ASSERT(said.tool == "systemctl");
        if (expected.kind == OutcomeKind::failed) {
            RC_ASSERT(sentence == std::string("systemctl could not turn ") + (enable ? "on" : "off") + " tfive.service.");
        }
        const ShellResult printed = ended.asShellResult();
        for (const std::string* text : {&printed.out, &printed.err}) {
            for (auto line : splitLines(*text)) {
                const std::string shown = trimmed(std::string(line));
                if (shown.size() > 3) RC_ASSERT(sentence.find(shown) == std::string::npos);
            }
        }
    });
}

TEST(UnitSwitchEndingProperty, EveryRouteSaysHowItsSwitchEnded) {
    const auto run = unitSwitches(StartupSwitching::ending);
    EXPECT_TRUE(run.passed) << run.report;
}

// A planted ending that reads every switch as one behind the prompt: the
// property fails on it, on a switch of the user's own.
TEST(UnitSwitchEndingProperty, APlantThatTakesEverySwitchForThePromptsIsCaught) {
    const auto run = unitSwitches([](const StartupItem& item, bool enable, Route, const ShellResult& result) {
        return StartupSwitching::ending(item, enable, Route::adminPrompt, result);
    });
    EXPECT_FALSE(run.passed) << "the planted ending passed";
    EXPECT_NE(run.report.find("as the user"), std::string::npos) << run.report;
}

// The state `systemctl is-enabled` prints for a unit, and whether the unit
// starts in it, as systemctl(1) lists them (exit 0 for the starting ones).
struct PrintedState {
    const char* word;
    bool starts;
};
const std::vector<PrintedState>& printedStates() {
    static const std::vector<PrintedState> all = {
        {"enabled", true},  {"enabled-runtime", true}, {"linked", false},    {"linked-runtime", false},
        {"alias", true},    {"masked", false},         {"masked-runtime", false}, {"static", true},
        {"indirect", true}, {"disabled", false},       {"generated", true},  {"transient", true},
        {"bad", false},
    };
    return all;
}

// A switch read back in every state systemctl can print afterwards, over
// every route and ending: the state asked for is done; a state no switch
// changes (masked, static, generated, indirect, linked) is said by its own
// word, with the unmask or mask command of the route where one releases
// it; any other state is the switch's own ending.
TEST(UnitSwitchEndingProperty, AStateTheSwitchCannotChangeIsSaidAsItself) {
    const auto run = test::runProperty("a unit's state read back is said as itself", [&] {
        const Placed& placed = *rc::gen::elementOf(placings());
        const bool enable = *rc::gen::arbitrary<bool>();
        const PrintedState& state = *rc::gen::elementOf(printedStates());
        const bool behindPrompt = placed.route == Route::adminPrompt;
        const ToolEnding ended = *test::genToolEnding({test::ToolVoice::units, behindPrompt, {}});
        RC_LOG() << (enable ? "on, " : "off, ") << placed.named << ", read back " << state.word << ": " << ended << "\n";
        StartupItem item;
        item.label = "tfive.service";
        item.path = std::string(placed.folder) + "/tfive.service";
        item.kind = placed.kind;
        StartupItem after = item;
        after.state = state.word;
        after.enabled = state.starts;
        const Outcome said =
            StartupSwitching::endingReadBack(item, enable, placed.route, ended.asShellResult(), after.enabled);
        const auto fixed = StartupSwitching::fixedStateSentence(after, enable, placed.route);
        if (state.starts == enable) {
            RC_ASSERT(said.isDone());
            RC_ASSERT(!fixed);
            return;
        }
        RC_ASSERT(!said.isDone());
        const std::string word = state.word;
        const bool heldInIt = word.starts_with("masked") || word == "static" || word == "generated" ||
                              word == "indirect" || word.starts_with("linked");
        RC_ASSERT(fixed.has_value() == heldInIt);
        if (!fixed) return;
        RC_LOG() << "said: " << *fixed << "\n";
        const std::string command = behindPrompt ? "sudo systemctl " : "systemctl --user ";
        RC_ASSERT(fixed->starts_with("tfive.service is "));
        RC_ASSERT(fixed->find(std::string("can't turn it ") + (enable ? "on" : "off")) != std::string::npos);
        if (word.starts_with("masked")) {
            RC_ASSERT(fixed->find("is masked") != std::string::npos);
            RC_ASSERT(fixed->find("\u201C" + command + "unmask tfive.service\u201D") != std::string::npos);
        }
        if (word == "static") RC_ASSERT(fixed->find("\u201C" + command + "mask tfive.service\u201D") != std::string::npos);
        if (word == "static" || word == "indirect") RC_ASSERT(fixed->find("is " + word) != std::string::npos);
        if (word == "generated") RC_ASSERT(fixed->find("is generated") != std::string::npos);
        if (word.starts_with("linked")) RC_ASSERT(fixed->find("is linked") != std::string::npos);
        // Nothing systemctl printed is part of it.
        const ShellResult printed = ended.asShellResult();
        for (const std::string* text : {&printed.out, &printed.err}) {
            for (auto line : splitLines(*text)) {
                const std::string shown = trimmed(std::string(line));
                if (shown.size() > 3) RC_ASSERT(fixed->find(shown) == std::string::npos);
            }
        }
    });
    EXPECT_TRUE(run.passed) << run.report;
}

}  // namespace unitSwitchEndingPropertyTest
}  // namespace vantry
