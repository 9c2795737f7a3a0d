// A process's, program's or device's name keeps its own spelling wherever a
// sentence starts with it: the digest's culprit, the Overview's headline
// built from it, a trouble that names a device, and an outcome that names
// the tool. Only a sentence that does not start with a name is capitalised.
#include "base/CountWording.h"
#include "base/Outcome.h"
#include "docket/DocketBuilders.h"
#include "overview/OverviewVerdict.h"
#include "app/views/OverviewBoardSources.h"
#include "support/Generators.h"

#include <gtest/gtest.h>

namespace vantry {
namespace namesAsSpelledTest {
namespace {

// Each names the sentence and its text, so a failure says which.
struct Said {
    std::string where;
    std::string text;
};

void requireHeadedBy(const std::string& name, const std::vector<Said>& sentences) {
    for (const Said& said : sentences) {
        RC_LOG() << said.where << ": " << said.text << "\n";
        RC_ASSERT(said.text.starts_with(name));
    }
}

DiagnosisFinding culprit(const std::string& name, bool process) {
    DiagnosisFinding finding;
    finding.id = "culprit";
    finding.severity = DiagnosisSeverity::error;
    if (process) finding.action = DiagnosisActions::QuitPid{4242, name, 77};
    else finding.action = DiagnosisActions::CloseProject{name, {4242}, std::nullopt};
    return finding;
}

VANTRY_PROPERTY(NamesAsSpelled, TheDigestsCulpritHeadsEverySentenceAsSpelled, ()) {
    const std::string name = *test::genProgramName();
    const bool process = *rc::gen::arbitrary<bool>();
    const bool complete = *rc::gen::arbitrary<bool>();
    RC_LOG() << "name: " << name << (process ? " (a process)" : " (an app)") << "\n";
    const auto task = DocketReadings::runningSlowTask(culprit(name, process), {{4242, 1.5}}, 0.5);
    RC_ASSERT(task.has_value());
    RC_ASSERT(task->verdict.has_value());
    RC_ASSERT(task->settled.has_value());
    const OverviewVerdict headline = OverviewVerdict::make({}, verdictTasks(std::vector<DocketTask>{*task}), complete);
    requireHeadedBy(name, {{"claim", task->claim},
                           {"lede", task->lede},
                           {"row", task->row},
                           {"verdict", *task->verdict},
                           {"settled", task->settled->outcome},
                           {"headline", headline.sentence}});
}

VANTRY_PROPERTY(NamesAsSpelled, ATroubleThatNamesADeviceHeadsTheHeadline, ()) {
    const std::string name = *test::genProgramName();
    const int tasks = *rc::gen::inRange(0, 4);
    const RowConcern trouble = RowConcern::trouble(name + " needs charging", name);
    const OverviewVerdict headline =
        OverviewVerdict::make({trouble}, std::vector<OverviewVerdict::Task>(tasks, {false, std::nullopt, {}}),
                              *rc::gen::arbitrary<bool>());
    requireHeadedBy(name, {{"headline", headline.sentence}, {"emphasis", headline.emphasis.front()}});
}

VANTRY_PROPERTY(NamesAsSpelled, AnOutcomeThatNamesItsToolFirstKeepsItsSpelling, ()) {
    const std::string tool = *test::genProgramName();
    const std::string doing = *rc::gen::element<std::string>("", "remove the package", "read the list");
    const bool changedNothing = *rc::gen::arbitrary<bool>();
    Outcome missing = Outcome::missing(tool);
    missing.tool = tool;
    const std::vector<Outcome> outcomes{Outcome::stoppedTool(tool, doing, changedNothing),
                                        Outcome::failedStep(tool, doing, changedNothing),
                                        Outcome::ranOutOfTime(tool, doing, 90, changedNothing),
                                        Outcome::ranOutOfTime(tool, doing, 0, changedNothing), missing};
    const OutcomeAct act{"remove", "removed"};
    for (const Outcome& outcome : outcomes) {
        requireHeadedBy(tool, {{"act", outcomeSentence(outcome, act)},
                               {"reading", readingSentence(outcome)},
                               {"cause", outcomeCause(outcome)}});
    }
}

// The one rule both ways: a sentence that starts with the name keeps it,
// one that does not has its first letter capitalised, in every language's
// casing (Turkish "i", Dutch "ij").
VANTRY_PROPERTY(NamesAsSpelled, OnlyASentenceThatDoesNotStartWithTheNameIsCapitalised, ()) {
    const std::string name = *test::genProgramName();
    const std::string language = *rc::gen::element<std::string>("en", "de", "fr", "tr", "nl");
    const std::string headed = name + " is why this computer feels slow";
    RC_ASSERT(sentenceStart(headed, name, language) == headed);
    const std::string inside = "it is slow because of " + name;
    RC_ASSERT(sentenceStart(inside, name, language) == capitalizingFirstLetter(inside, language));
    RC_ASSERT(sentenceStart(inside, name, language) != inside);
}

TEST(NamesAsSpelled, ANamedToolThatIsMissingIsSaidAsSpelled) {
    Outcome missing = Outcome::missing("pactl");
    missing.tool = "pactl";
    EXPECT_EQ(readingSentence(missing), "pactl is missing.");
    EXPECT_EQ(readingSentence(Outcome::missing("the sound server")), "The sound server is missing.");
}

}  // namespace
}  // namespace namesAsSpelledTest
}  // namespace vantry
