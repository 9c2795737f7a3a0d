#include "platform/CommandRunner.h"
#include "support/FakeCommandRunner.h"
#include "support/GenProperty.h"
#include "support/GenToolEndings.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <csignal>
#include <set>

namespace vantry {
namespace toolEndingsTest {
namespace {

using test::ToolEnding;
using Kind = ToolEnding::Kind;

// Long enough for a stand-in to print before the runner ends it, short
// enough for a thousand cases.
constexpr double kStandInTimeout = 0.02;

// Every setting an act draws endings in: each voice, before the prompt and behind it.
const std::vector<test::EndingSetting>& settings() {
    static const std::vector<test::EndingSetting> all = [] {
        std::vector<test::EndingSetting> made;
        for (auto voice : {test::ToolVoice::anyTool, test::ToolVoice::packages, test::ToolVoice::units}) {
            for (bool prompt : {false, true}) made.push_back({voice, prompt, {}});
        }
        return made;
    }();
    return all;
}

rc::Gen<ToolEnding> genAnySetting() {
    return rc::gen::mapcat(rc::gen::elementOf(settings()), [](const test::EndingSetting& setting) {
        return test::genToolEnding(setting);
    });
}

// The two faces of an ending agree: a stand-in run for real through the
// command runner answers what the fake runner answers for it.
TEST(ToolEndingsTest, AStandInEndsTheWayTheFakeRunnerAnswers) {
    test::TempFolder folder;
    auto run = test::runProperty("stand-in ends as the fake answers", [&] {
        const auto ending = *genAnySetting();
        const std::string path = test::writeStandIn(folder.path(), "tool", ending);
        test::FakeCommandRunner fake;
        test::answerWith(fake, path, {"--flag"}, ending);
        const auto answered = fake.run(path, {"--flag"}, std::nullopt);
        const auto real = runCommand(path, {"--flag"}, ending.kind == Kind::timedOut ? kStandInTimeout : 20.0);
        RC_ASSERT(real.exit == answered.exit);
        RC_ASSERT(real.signal == answered.signal);
        RC_ASSERT(real.timedOut == answered.timedOut);
        if (ending.kind == Kind::timedOut) {
            // The time-out may cut the printing short.
            RC_ASSERT(answered.out.starts_with(real.out));
        } else if (ending.kind != Kind::missing) {
            RC_ASSERT(real.out == answered.out);
            RC_ASSERT(real.err == answered.err);
        }
    });
    EXPECT_TRUE(run.passed) << run.report;
}

TEST(ToolEndingsTest, EndingsCoverEveryKindStatusSignalLockAndAnswer) {
    std::set<Kind> kinds;
    std::set<int> statuses, marked, passedOn;
    std::set<std::pair<ToolEnding::Lock, bool>> heldOrNot;
    std::set<std::pair<ToolEnding::Lock, ToolEnding::LockError>> unopened;
    std::set<std::string> answers, outputs;
    int successes = 0, complaintsOnSuccess = 0;
    // The voices' own rules, setting by setting; then the kinds over one
    // stream of every setting (the same seed in each setting alone draws
    // much the same choices).
    for (const auto& setting : settings()) {
        for (auto& ending : test::samples(test::genToolEnding(setting))) {
            // Each answer in its own voice only; pkexec's behind the prompt only.
            if (ending.kind == Kind::answered) {
                const auto& answer = ending.answered();
                EXPECT_TRUE(answer.byPrompt ? setting.behindPrompt
                                            : answer.voice == test::ToolVoice::anyTool || answer.voice == setting.voice)
                    << ending;
                if (answer.byPrompt) {
                    EXPECT_EQ(ending.out, "") << "pkexec writes nothing on its output: " << ending;
                }
            }
            if (ending.kind == Kind::lockHeld || ending.kind == Kind::lockUnopened) {
                EXPECT_EQ(setting.voice, test::ToolVoice::packages) << ending;
            }
        }
    }
    const std::vector<ToolEnding> drawn = test::samples(genAnySetting(), 6000);
    for (const auto& ending : drawn) {
        const ShellResult said = ending.asShellResult();
        kinds.insert(ending.kind);
        outputs.insert(ending.out);
        switch (ending.kind) {
        case Kind::exited:
            statuses.insert(ending.status);
            EXPECT_TRUE(ending.status <= 128 || ending.status > 192) << "a signal passed on, drawn as an exit: " << ending;
            break;
        case Kind::signalled:
            marked.insert(ending.signal);
            EXPECT_EQ(said.signal, ending.signal);
            break;
        case Kind::passedOn:
            passedOn.insert(ending.signal);
            EXPECT_EQ(said.exit, 128 + ending.signal);
            EXPECT_EQ(said.signal, 0);
            break;
        case Kind::lockHeld:
            heldOrNot.insert({ending.lock, true});
            if (ending.lock != ToolEnding::Lock::dpkgDatabase) {
                EXPECT_NE(said.err.find(" " + std::to_string(ending.lockHolder)), std::string::npos);
            }
            [[fallthrough]];
        case Kind::lockUnopened:
            if (ending.kind == Kind::lockUnopened) unopened.insert({ending.lock, ending.lockError});
            EXPECT_EQ(said.exit, ending.lockStatus());
            EXPECT_NE(said.err.find(ending.lockMessage()), std::string::npos);
            break;
        case Kind::answered:
            answers.insert(std::string(ending.answered().name));
            EXPECT_EQ(said.exit, ending.answered().status);
            complaintsOnSuccess += ending.answered().status == 0;
            break;
        default: break;
        }
        successes += ending.succeeded();
        EXPECT_EQ(ending.succeeded(), said.succeeded()) << ending;
    }
    EXPECT_EQ(kinds.size(), 8u);
    const std::set<int> fatal(test::fatalSignals().begin(), test::fatalSignals().end());
    EXPECT_EQ(marked, fatal);
    EXPECT_EQ(passedOn, fatal);
    for (int named : {SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGABRT, SIGFPE, SIGKILL, SIGSEGV, SIGPIPE, SIGTERM, SIGBUS}) {
        EXPECT_TRUE(fatal.contains(named)) << test::signalName(named);
    }
    EXPECT_EQ(heldOrNot.size(), 5u);
    EXPECT_EQ(unopened.size(), 15u) << "every lock, missing, read-only and denied";
    EXPECT_EQ(answers.size(), test::toolAnswers().size());
    EXPECT_GT(complaintsOnSuccess, 0) << "no error printed on exit 0";
    for (int status : {0, 1, 2, 100, 126, 127, 128, 255}) EXPECT_TRUE(statuses.contains(status)) << status;
    EXPECT_GT(*statuses.rbegin(), 192);
    EXPECT_GE(*statuses.begin(), 0);
    EXPECT_GT(outputs.size(), 15u) << "the output drawn is only a few fixed lines";
    // Success comes up often enough for chains to reach their later steps.
    EXPECT_GT(successes, static_cast<int>(drawn.size()) / 5);
}

// Every meaning has its tools' words, a success exits 0 and pkexec answers
// with its own two statuses.
TEST(ToolEndingsTest, AnswersSayEveryMeaningInTheirToolsWords) {
    std::set<test::Meaning> meanings;
    for (const auto& answer : test::toolAnswers()) {
        meanings.insert(answer.meaning);
        EXPECT_TRUE(answer.text.ends_with('\n')) << answer.name;
        EXPECT_EQ(answer.meaning == test::Meaning::done, answer.status == 0) << answer.name;
        if (answer.byPrompt) {
            EXPECT_TRUE(answer.text.starts_with("Error ")) << answer.name;
            EXPECT_TRUE(answer.status == 126 || answer.status == 127) << answer.name;
        }
    }
    EXPECT_EQ(meanings.size(), 8u);
}

// What dpkg-query reads back after a removal: every state is drawn, with
// what it leaves on the disk.
TEST(ToolEndingsTest, ReadBacksCoverEveryStateAPackageIsLeftIn) {
    std::set<std::string> names;
    std::set<test::PackageReadBack::Left> left;
    for (const auto& read : test::samples(test::genPackageReadBack(), 300)) {
        names.insert(read.name);
        left.insert(read.left);
    }
    EXPECT_EQ(names.size(), test::packageReadBacks().size());
    EXPECT_EQ(left.size(), 3u);
    std::set<char> letters;
    for (const auto& read : test::packageReadBacks()) {
        if (read.answer.exit == 0) letters.insert(read.answer.out.at(1));
        if (read.name.starts_with("half-")) {
            EXPECT_EQ(read.left, test::PackageReadBack::Left::files) << read.name;
        }
    }
    EXPECT_EQ(letters, (std::set<char>{'n', 'c', 'i', 'H', 'F', 'U', 'W', 't'}));
}

TEST(ToolEndingsTest, ChainsHaveTwoOrThreeStepsThatEndApart) {
    std::set<std::size_t> lengths;
    bool laterStepFails = false;
    for (const auto& chain : test::samples(test::genChainEndings())) {
        lengths.insert(chain.size());
        laterStepFails = laterStepFails || (chain.front().succeeded() && !chain.back().succeeded());
    }
    EXPECT_EQ(lengths, (std::set<std::size_t>{2, 3}));
    EXPECT_TRUE(laterStepFails);
}

TEST(ToolEndingsTest, AChainsFakeAnswersEachStepWithItsEnding) {
    auto run = test::runProperty("chain answered step by step", [] {
        const auto endings = *test::genChainEndings();
        std::vector<std::vector<std::string>> commands;
        for (std::size_t step = 0; step < endings.size(); ++step) {
            commands.push_back({"/usr/bin/apt-get", "-s", "remove", "pkg" + std::to_string(step)});
        }
        test::FakeCommandRunner fake;
        test::answerChain(fake, commands, endings);
        for (std::size_t step = 0; step < endings.size(); ++step) {
            auto answered = fake.run("/usr/bin/apt-get", {"-s", "remove", "pkg" + std::to_string(step)}, std::nullopt);
            RC_ASSERT(answered.exit == endings[step].asShellResult().exit);
            RC_ASSERT(answered.err == endings[step].asShellResult().err);
        }
    });
    EXPECT_TRUE(run.passed) << run.report;
}

TEST(ToolEndingsTest, AMissingToolLeavesNothingBehindAndFailsToStart) {
    test::TempFolder folder;
    ToolEnding present;
    const std::string path = test::writeStandIn(folder.path(), "tool", present);
    EXPECT_EQ(runCommand(path, {}).exit, 0);
    ToolEnding missing;
    missing.kind = Kind::missing;
    EXPECT_EQ(test::writeStandIn(folder.path(), "tool", missing), path);
    auto result = runCommand(path, {});
    EXPECT_EQ(result.exit, -1);
    EXPECT_TRUE(toolIsAbsent(path, result));
}

}  // namespace
}  // namespace toolEndingsTest
}  // namespace vantry
