// Every act that runs a chain of tools, over generated endings at every step
// (exit 0-255, SIGTERM, SIGKILL, SIGINT, a lock held, a time-out, the tool
// missing): the outcome is the one the first ending that is no success
// gives, the sentence names only steps that ran, and no line a tool
// printed is ever part of it.
#include "apps/OwnerRemoval.h"
#include "apps/StartupSwitching.h"
#include "apps/UninstallFixtures.h"
#include "base/Text.h"
#include "support/FakeCommandRunner.h"
#include "support/Generators.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <map>
#include <mutex>

namespace vantry {
namespace actEndingPropertyTest {

using test::ToolEnding;
using Kind = ToolEnding::Kind;

// Answers each command from the function the case gives it.
class ChainRunner final : public CommandRunner {
public:
    using Answer = std::function<ShellResult(const std::string&, const std::vector<std::string>&)>;
    explicit ChainRunner(Answer answer) : answer_(std::move(answer)) {}
    ShellResult run(const std::string& executable, const std::vector<std::string>& arguments,
                    std::optional<double>) override {
        std::lock_guard lock(mutex_);
        return answer_(executable, arguments);
    }

private:
    std::mutex mutex_;
    Answer answer_;
};

// What an ending that is no success must come to, told from the ending
// alone.
struct Expected {
    OutcomeKind kind = OutcomeKind::done;
    std::optional<Refusal> refusal;
    bool atPrompt = false;
};

bool shellSignal(int status) {
    for (int number : {SIGHUP, SIGINT, SIGQUIT, SIGKILL, SIGTERM}) {
        if (status == 128 + number) return true;
    }
    return false;
}

// `read`: a step that only reads, whose failure is "could not read";
// `prompt`: a step behind the administrator prompt.
Expected expectedOf(const ToolEnding& ending, bool read, bool prompt) {
    const bool beforeOutput = ending.out.empty();
    switch (ending.kind) {
        case Kind::missing: return {OutcomeKind::unavailable, std::nullopt, prompt};
        case Kind::timedOut: return {OutcomeKind::timedOut, std::nullopt, prompt && beforeOutput};
        case Kind::signalled: return {OutcomeKind::stopped, std::nullopt, prompt && beforeOutput};
        case Kind::lockHeld: return {OutcomeKind::busy, std::nullopt, false};
        case Kind::exited: break;
    }
    if (ending.status == 0) return {};
    if (shellSignal(ending.status)) return {OutcomeKind::stopped, std::nullopt, prompt && beforeOutput};
    if (prompt && beforeOutput && ending.status == 126) return {OutcomeKind::refused, Refusal::dismissed, true};
    if (prompt && beforeOutput && ending.status == 127) return {OutcomeKind::refused, Refusal::notPermitted, true};
    return {read ? OutcomeKind::couldNotRead : OutcomeKind::failed, std::nullopt, false};
}

// Every line a tool printed, trimmed.
std::vector<std::string> printedLines(const std::vector<ToolEnding>& endings) {
    std::vector<std::string> lines;
    for (const auto& ending : endings) {
        const ShellResult said = ending.asShellResult();
        for (const std::string* text : {&said.out, &said.err}) {
            for (auto line : splitLines(*text)) {
                const std::string trimmedLine = trimmed(std::string(line));
                if (!trimmedLine.empty()) lines.push_back(trimmedLine);
            }
        }
    }
    return lines;
}

void assertSaidAsItself(const Outcome& said, const std::string& sentence, const Expected& expected,
                        const std::vector<ToolEnding>& endings) {
    RC_ASSERT(said.kind == expected.kind);
    if (expected.refusal) RC_ASSERT(said.refusal == *expected.refusal);
    if (expected.kind == OutcomeKind::stopped || expected.kind == OutcomeKind::refused) {
        RC_ASSERT(said.atPrompt == expected.atPrompt);
    }
    if (expected.kind == OutcomeKind::busy) RC_ASSERT(sentence.starts_with("Another install is running"));
    if (expected.kind == OutcomeKind::stopped && expected.atPrompt) {
        RC_ASSERT(sentence.starts_with("The administrator prompt was closed before anything ran"));
    }
    for (const auto& line : printedLines(endings)) RC_ASSERT(sentence.find(line) == std::string::npos);
}

// The steps of a chain up to the first that is no success, and what that
// one must come to.
struct Reached {
    std::size_t steps = 0;  // how many ran
    Expected expected;
};
Reached firstEnding(const std::vector<ToolEnding>& endings, const std::vector<bool>& reads,
                    const std::vector<bool>& prompts) {
    for (std::size_t step = 0; step < endings.size(); ++step) {
        Expected expected = expectedOf(endings[step], reads[step], prompts[step]);
        if (expected.kind != OutcomeKind::done) return {step + 1, expected};
    }
    return {endings.size(), {}};
}

// A Debian package's removal: dpkg-query reads it, apt-get plans it, the
// prompt runs apt-get's removal, dpkg-query reads it back.
VANTRY_PROPERTY(ActEndingProperty, ADebianUninstallSaysTheEndingOfTheStepThatEndedIt, ()) {
    const std::vector<ToolEnding> endings = *rc::gen::container<std::vector<ToolEnding>>(3, test::genToolEnding());
    OwnerRemoval::Tools tools;
    tools.dpkgQuery = "/usr/bin/dpkg-query";
    tools.aptGet = "/usr/bin/apt-get";
    tools.pkexec = "/usr/bin/pkexec";
    bool removed = false;
    ChainRunner runner([&](const std::string& program, const std::vector<std::string>& arguments) -> ShellResult {
        if (program == tools.pkexec) {
            ShellResult said = endings[2].asShellResult();
            removed = endings[2].succeeded();
            return said;
        }
        if (program == tools.aptGet) {
            ShellResult said = endings[1].asShellResult();
            if (said.succeeded()) said.out += (said.out.empty() || said.out.ends_with('\n') ? "" : "\n") + std::string("Remv tfive [1.0]\n");
            return said;
        }
        if (arguments.front() == "-L") return {"", "", 0};
        if (arguments[2] == "${Essential}") return {"no\n", "", 0};
        // The state, before and after.
        if (removed) return {"un \n", "", 0};
        ShellResult said = endings[0].asShellResult();
        if (said.succeeded()) said.out = "ii \n";
        return said;
    });
    const auto outcome = OwnerRemoval::removeDebianPackage(runner, tools, "tfive", "Tfive Fixture");
    const Reached reached = firstEnding(endings, {true, false, false}, {false, false, true});
    if (reached.expected.kind == OutcomeKind::done) {
        RC_ASSERT(outcome.kind == OwnerRemoval::Outcome::Kind::removed);
        return;
    }
    RC_ASSERT(outcome.kind == OwnerRemoval::Outcome::Kind::stopped);
    const std::string sentence = outcome.sentence();
    assertSaidAsItself(outcome.said, sentence, reached.expected, endings);
    // Only steps that ran are named.
    if (reached.steps < 2) RC_ASSERT(sentence.find("apt-get") == std::string::npos);
    if (reached.steps < 3) {
        RC_ASSERT(sentence.find("administrator prompt") == std::string::npos);
        RC_ASSERT(sentence.find("pkexec") == std::string::npos);
        RC_ASSERT(sentence.find("could not remove") == std::string::npos);
    }
    if (reached.steps == 2 && reached.expected.kind == OutcomeKind::failed) {
        RC_ASSERT(sentence == "apt-get could not plan the removal of Tfive Fixture, so nothing was removed.");
    }
}

// A flatpak's and a snap's removal: the tool removes it, then lists it.
void ownerRemoval(AppOwner owner, const std::string& tool, const std::vector<std::string>& removal,
                  const std::vector<std::string>& listing) {
    const std::vector<ToolEnding> endings = *rc::gen::container<std::vector<ToolEnding>>(2, test::genToolEnding());
    OwnerRemoval::Tools tools;
    tools.flatpak = "/usr/bin/flatpak";
    tools.snap = "/usr/bin/snap";
    const std::string program = "/usr/bin/" + tool;
    bool removed = false;
    ChainRunner runner([&](const std::string& ran, const std::vector<std::string>& arguments) -> ShellResult {
        if (ran != program) return {"", "No such file or directory", -1};
        if (arguments == removal) {
            removed = endings[0].succeeded();
            return endings[0].asShellResult();
        }
        if (arguments == listing) {
            // Listed while it is there; a listing that fails says it is not.
            if (removed) return {"", "not installed\n", 1};
            return endings[1].succeeded() ? ShellResult{"tfive 1.0\n", "", 0} : endings[1].asShellResult();
        }
        return {"", "No such file or directory", -1};
    });
    auto app = test::installedApp("/usr/share/applications/tfive.desktop");
    app.owner = owner;
    app.package = owner == AppOwner::snap ? "tfive" : "org.example.Tfive";
    const auto outcome = OwnerRemoval::removeByOwner(runner, tools, app);
    const Expected expected = expectedOf(endings[0], false, false);
    if (expected.kind == OutcomeKind::done) {
        // Done only when the listing reads it gone.
        RC_ASSERT(outcome.kind == OwnerRemoval::Outcome::Kind::removed);
        return;
    }
    // A removal that said no but left it gone is read back as gone.
    RC_ASSERT(outcome.kind == OwnerRemoval::Outcome::Kind::stopped || outcome.kind == OwnerRemoval::Outcome::Kind::removed);
    // A listing that could not be read confirms nothing.
    const bool listingUnread = endings[1].kind == Kind::signalled || endings[1].kind == Kind::timedOut ||
                               endings[1].kind == Kind::missing ||
                               (endings[1].kind == Kind::exited && shellSignal(endings[1].status));
    if (outcome.kind == OwnerRemoval::Outcome::Kind::removed) {
        RC_ASSERT(!endings[1].succeeded());
        RC_ASSERT(!listingUnread);
        return;
    }
    const std::string sentence = outcome.sentence();
    RC_ASSERT(sentence.find(tool) != std::string::npos || expected.kind == OutcomeKind::busy ||
              expected.kind == OutcomeKind::refused);
    assertSaidAsItself(outcome.said, sentence, expected, {endings[0]});
}

VANTRY_PROPERTY(ActEndingProperty, AFlatpakUninstallSaysHowItsToolEnded, ()) {
    ownerRemoval(AppOwner::flatpakUser, "flatpak", {"uninstall", "--user", "--noninteractive", "org.example.Tfive"},
                 {"info", "--user", "org.example.Tfive"});
}

VANTRY_PROPERTY(ActEndingProperty, ASnapRemovalSaysHowItsToolEnded, ()) {
    ownerRemoval(AppOwner::snap, "snap", {"remove", "tfive"}, {"list", "tfive"});
}

// A system unit switched behind the prompt: one step, its ending said.
VANTRY_PROPERTY(ActEndingProperty, AUnitSwitchSaysHowThePromptAndSystemctlEnded, ()) {
    const ToolEnding ending = *test::genToolEnding();
    StartupItem item;
    item.label = "tfive.service";
    item.path = "/etc/systemd/system/tfive.service";
    item.kind = StartupItem::Kind::daemon;
    const auto route = StartupSwitching::Route::adminPrompt;
    const Outcome said = StartupSwitching::ending(item, false, route, ending.asShellResult());
    const Expected expected = expectedOf(ending, false, true);
    if (expected.kind == OutcomeKind::done) {
        RC_ASSERT(said.isDone());
        return;
    }
    const std::string sentence = outcomeSentence(said, StartupSwitching::switchAct(false));
    assertSaidAsItself(said, sentence, expected, {ending});
    if (expected.kind == OutcomeKind::failed) RC_ASSERT(sentence == "systemctl could not turn off tfive.service.");
}

}  // namespace actEndingPropertyTest
}  // namespace vantry
