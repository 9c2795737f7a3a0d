// An app's update over generated endings of its updater (every exit, every
// fatal signal marked or passed on, errors on exit 0, locks held and lock
// files that cannot be opened, the prompt's answers, a time-out, the tool
// missing) and generated readings of the app's version before and after it:
// the sentence is the one the version read back after it decides, and the
// updater's ending only says why a version did not move. What each must
// come to is told from the generated readings, never by the code under test.
#include "apps/UpdateReadBack.h"
#include "base/Text.h"
#include "support/Generators.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace vantry {
namespace updateEndingPropertyTest {

using test::ToolEnding;
using UpdateEnding = UpdateReadBack::UpdateEnding;

// What the package system answers when the app's version is read.
struct VersionAnswer {
    enum class Says { newVersion, oldVersion, rebuilt, unfinished, gone, unread };
    Says says = Says::oldVersion;
    char letter = 'i';     // dpkg's status letter for unfinished
    ToolEnding failure;    // unread: how the reading ended
};
const char* saysName(VersionAnswer::Says says) {
    static const char* names[] = {"new version", "old version", "rebuilt", "unfinished", "gone", "unread"};
    return names[static_cast<int>(says)];
}

enum class Owner { dpkg, flatpak };

// dpkg's unfinished letters in the words dpkg-query(1) gives them.
const std::map<char, std::string> kUnfinishedWords = {
    {'H', "half-installed"}, {'F', "half-configured"}, {'U', "unpacked but not configured"}};

// The answer as the tool prints it: dpkg-query's "${db:Status-Abbrev}${Version}",
// flatpak info's labelled lines.
ShellResult printed(Owner owner, const VersionAnswer& answer) {
    using Says = VersionAnswer::Says;
    if (answer.says == Says::unread) {
        ShellResult failed = answer.failure.asShellResult();
        // A reading that exited 0 printed nothing it can be read by.
        if (failed.succeeded()) failed.out = "\n";
        return failed;
    }
    if (owner == Owner::dpkg) {
        switch (answer.says) {
            case Says::newVersion: return {"ii 2.0\n", "", 0};
            case Says::oldVersion:
            case Says::rebuilt: return {"ii 1.0\n", "", 0};
            case Says::unfinished: return {std::string("i") + answer.letter + "R 2.0\n", "", 0};
            case Says::gone: return {"", "dpkg-query: no packages found matching tfive\n", 1};
            case Says::unread: break;
        }
    }
    switch (answer.says) {
        case Says::newVersion: return {"Tfive - a fixture\n\n          ID: org.example.Tfive\n     Version: 2.0\n      Commit: bbbb\n", "", 0};
        case Says::oldVersion: return {"          ID: org.example.Tfive\n     Version: 1.0\n      Commit: aaaa\n", "", 0};
        case Says::rebuilt: return {"          ID: org.example.Tfive\n     Version: 1.0\n      Commit: cccc\n", "", 0};
        default: return {"", "error: org.example.Tfive/*unspecified*/*unspecified* not installed\n", 1};
    }
}

rc::Gen<VersionAnswer> genVersionAnswer(Owner owner) {
    using Says = VersionAnswer::Says;
    std::vector<Says> choices{Says::newVersion, Says::oldVersion, Says::gone, Says::unread};
    choices.push_back(owner == Owner::dpkg ? Says::unfinished : Says::rebuilt);
    return rc::gen::exec([choices] {
        VersionAnswer answer;
        answer.says = *test::evenly(rc::gen::elementOf(choices));
        answer.letter = *rc::gen::elementOf(std::vector<char>{'H', 'F', 'U'});
        answer.failure = *test::genToolEnding();
        if (answer.says == Says::unread && answer.failure.succeeded()) answer.failure.out.clear();
        return answer;
    });
}

// Every line a run printed, trimmed.
std::vector<std::string> printedLines(const ShellResult& said) {
    std::vector<std::string> lines;
    for (const std::string* text : {&said.out, &said.err}) {
        for (auto line : splitLines(*text)) {
            const std::string trimmedLine = trimmed(std::string(line));
            if (trimmedLine.size() > 3) lines.push_back(trimmedLine);
        }
    }
    return lines;
}


using Updater = std::function<UpdateEnding(CommandRunner&, const AppUpdate&, const ToolStep&,
                                           const std::function<ShellResult()>&)>;

test::PropertyRun updates(const Updater& update) {
    return test::runProperty("an app's update says what its version reads back as", [&] {
        const Owner owner = *rc::gen::element(Owner::dpkg, Owner::flatpak);
        const ToolEnding ending = *test::genToolEnding(
            {owner == Owner::dpkg ? test::ToolVoice::packages : test::ToolVoice::anyTool, owner == Owner::dpkg, {}});
        const VersionAnswer before = *genVersionAnswer(owner);
        const VersionAnswer after = *genVersionAnswer(owner);
        AppUpdate app;
        app.id = "update";
        app.name = "Tfive Fixture";
        app.inPlace = true;
        app.latest = "2.0";
        // Without a reading before, the version the listing gave is the old one, when it gave one.
        app.current = before.says == VersionAnswer::Says::oldVersion ? "1.0" : *rc::gen::element<std::string>("1.0", "—");
        ToolStep step;
        step.changes = true;
        step.doing = "update Tfive Fixture";
        if (owner == Owner::dpkg) {
            app.upgrade = {"/usr/bin/pkexec", "/usr/bin/apt-get", "install", "--only-upgrade", "-y", "tfive"};
            step.tool = "apt-get";
            step.family = ToolFamily::packages;
            step.behindPrompt = true;
        } else {
            app.upgrade = {"/usr/bin/flatpak", "update", "-y", "--user", "org.example.Tfive"};
            step.tool = "flatpak";
            step.family = ToolFamily::flatpak;
            step.limitSeconds = 120;
        }
        RC_LOG() << (owner == Owner::dpkg ? "dpkg" : "flatpak") << " update: " << ending
                 << "\nread before: " << saysName(before.says) << "\nread back: " << saysName(after.says) << " "
                 << after.letter << " " << after.failure << "\n";
        bool ran = false;
        test::AnsweringRunner runner([&](const std::string& program, const std::vector<std::string>& arguments) -> ShellResult {
            const bool reads = (program == "/usr/bin/dpkg-query" && arguments.front() == "-W") ||
                               (program == "/usr/bin/flatpak" && arguments.front() == "info");
            if (!reads) return {"", "No such file or directory", -1};
            // A reading before the update that answered the old version reads so.
            if (!ran) return printed(owner, before.says == VersionAnswer::Says::unread ? before : VersionAnswer{});
            return printed(owner, after);
        });
        const ShellResult said = ending.asShellResult();
        const UpdateEnding ended = update(runner, app, step, [&] {
            ran = true;
            return said;
        });
        RC_LOG() << "said: " << ended.sentence << "\n";
        const test::ExpectedEnding tool = test::expectedEnding(ending, false, step.behindPrompt);
        const bool toolDone = tool.kind == OutcomeKind::done;
        // apt's own reason is kept, quoted after Vantry's sentence: its last
        // "E: " line as apt printed it (on its error output, else its
        // output). Nothing else a tool printed is ever part of the sentence.
        std::string expectedReason;
        if (step.tool == "apt-get" && !toolDone && tool.kind != OutcomeKind::nothingToDo) {
            const std::string& text = trimmed(said.err).empty() ? said.out : said.err;
            for (auto line : splitLines(text)) {
                const std::string trimmedLine = trimmed(std::string(line));
                if (trimmedLine.starts_with("E: ") && trimmedLine.size() > 3) expectedReason = trimmed(trimmedLine.substr(3));
            }
        }
        const std::string quote = " apt said: \u201C";
        std::string sentence = ended.sentence;
        std::string reason;
        if (const auto at = sentence.find(quote); at != std::string::npos) {
            RC_ASSERT(sentence.ends_with("\u201D"));
            reason = sentence.substr(at + quote.size(), sentence.size() - at - quote.size() - std::string("\u201D").size());
            sentence.resize(at);
        }
        if (ended.kind != UpdateEnding::Kind::updated) RC_ASSERT(reason == expectedReason);
        for (const auto& line : printedLines(said)) RC_ASSERT(sentence.find(line) == std::string::npos);
        RC_ASSERT(ended.tool.kind == tool.kind);
        using Says = VersionAnswer::Says;
        switch (after.says) {
            case Says::newVersion:
                RC_ASSERT(ended.succeeded());
                RC_ASSERT(sentence == "Updated Tfive Fixture to 2.0.");
                return;
            case Says::rebuilt:
                // A new commit of the same version: told only against the commit read before.
                if (before.says != Says::unread) {
                    RC_ASSERT(ended.succeeded());
                    RC_ASSERT(sentence == "Updated Tfive Fixture to 1.0.");
                    return;
                }
                [[fallthrough]];
            case Says::oldVersion:
                RC_ASSERT(ended.kind == UpdateEnding::Kind::unchanged);
                if (toolDone) {
                    RC_ASSERT(sentence == "Tfive Fixture is still at 1.0 — " + step.tool + " finished without changing it.");
                } else {
                    RC_ASSERT(sentence.starts_with("Tfive Fixture is still at 1.0 — "));
                    RC_ASSERT(sentence.find("finished") == std::string::npos);
                }
                return;
            case Says::unfinished:
                RC_ASSERT(ended.kind == UpdateEnding::Kind::partly);
                RC_ASSERT(sentence.starts_with("Tfive Fixture was only partly updated — dpkg now lists it as " +
                                               kUnfinishedWords.at(after.letter)));
                RC_ASSERT(toolDone == sentence.ends_with(kUnfinishedWords.at(after.letter) + "."));
                return;
            case Says::gone:
                RC_ASSERT(ended.kind == UpdateEnding::Kind::gone);
                RC_ASSERT(sentence.starts_with("Tfive Fixture is no longer installed after its update"));
                return;
            case Says::unread:
                RC_ASSERT(ended.kind == UpdateEnding::Kind::unread);
                RC_ASSERT(sentence.starts_with("Asked " + step.tool +
                                               " to update Tfive Fixture, but its version couldn't be read back"));
                RC_ASSERT(toolDone == (sentence == "Asked " + step.tool +
                                                       " to update Tfive Fixture, but its version couldn't be read back."));
                return;
        }
    });
}

TEST(UpdateEndingProperty, AnUpdateSaysWhatItsVersionReadsBackAs) {
    const auto run = updates(UpdateReadBack::updateAndReadBack);
    EXPECT_TRUE(run.passed) << run.report;
}

// A planted updater that takes an updater's exit 0 for an update, whatever
// the version reads back as: the property fails on it, showing the old
// version read back.
TEST(UpdateEndingProperty, APlantThatTakesExitZeroForAnUpdateIsCaught) {
    const Updater planted = [](CommandRunner& runner, const AppUpdate& app, const ToolStep& step,
                               const std::function<ShellResult()>& upgrade) {
        UpdateEnding ended = UpdateReadBack::updateAndReadBack(runner, app, step, upgrade);
        if (ended.tool.isDone()) {
            ended.kind = UpdateEnding::Kind::updated;
            ended.sentence = "Updated " + app.name + " to " + app.latest + ".";
        }
        return ended;
    };
    const auto run = updates(planted);
    EXPECT_FALSE(run.passed) << "the planted updater passed";
    EXPECT_NE(run.report.find("read back: "), std::string::npos) << run.report;
}

}  // namespace updateEndingPropertyTest
}  // namespace vantry
