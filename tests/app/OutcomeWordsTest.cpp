// Every act's words over the ways it can end, in one table: the kind each
// act's result is, and the sentence the user reads for it.
#include "base/Outcome.h"
#include "disk/OwnFileFinding.h"
#include "disk/TrashEmptyReport.h"
#include "monitoring/FreeUpMemory.h"
#include "quicktools/QuickToolOutcomes.h"
#include "tweaks/TweakOutcome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantry {
namespace outcomeWordsTest {

// Only said is compared with the expected sentence. The act and the outcome's kind name serve as
// the label of a failing row.
struct Row {
    const char* act;
    Outcome outcome;
    std::string said;
};

// Checks the report's kind by name alone, so a caller may pass Outcome::unread("") and leave the
// detail blank. The check has to be EXPECT, because a gtest ASSERT returns without a value and
// this function must hand back the text.
std::string trashSaid(const TrashEmptyReport& report, const Outcome& expectedKind) {
    EXPECT_EQ(outcomeKindName(report.outcome), outcomeKindName(expectedKind)) << report.text;
    return report.text;
}

// Puts one TweakOutcome through both of its translations: tweakOutcome for the kind, checked here,
// and tweakFailureMessage for the sentence, left to the table. The fixed label "Key repeat" is why
// that name stands in each expected tweak sentence.
std::string tweakSaid(TweakOutcome result, const Outcome& expectedKind) {
    EXPECT_EQ(outcomeKindName(tweakOutcome(result)), outcomeKindName(expectedKind));
    return tweakFailureMessage(result, "Key repeat");
}

// Builds the sentences first and compares them afterwards. The kind checks inside trashSaid and
// tweakSaid therefore run while rows is being filled, outside the loop's SCOPED_TRACE, and their
// failures carry no row label.
TEST(OutcomeWordsTest, EachActSaysEachWayItEndsAsItself) {
    using QuickToolOutcomes::presentation;
    const Outcome done = Outcome::succeeded();
    const Outcome nothing = Outcome::nothing();
    const Outcome notPermitted = Outcome::refusedBy(Refusal::notPermitted);
    const Outcome digestMissing = Outcome::missing("the digest module");
    const Outcome noDoNotDisturb = Outcome::missing("Do Not Disturb");
    const Outcome unreadVolume = Outcome::unread("the microphone's volume");

    TrashCan::Result unreadable;
    unreadable.couldNotRead = true;
    TrashCan::Result emptied;
    // Megabytes are decimal in the sentence: 2'000'000 bytes must read as "2 MB".
    emptied.freedBytes = 2'000'000;
    TrashCan::Result stuck;
    stuck.freedBytes = 0;
    // Two default-made entries are enough, since the expected sentence shows just their number: "2
    // items would not go." With nothing freed and two items left, the kind must be notPermitted.
    stuck.failed.resize(2);

    // Each row is matched with the sentence at the same index in expected, so the order of the
    // rows matters. The same outcome appears under several acts on purpose: digestMissing gives
    // one sentence for the act, a counted note for the page ("2 files not compared") and a longer
    // explanation for a single file.
    const std::vector<Row> rows = {
        // Duplicates: a missing module is never "no copies".
        {"duplicates", nothing, outcomeSentence(nothing, kCompareAct)},
        {"duplicates", digestMissing, "The digest module is missing, so nothing was compared."},
        {"duplicates, the page's note", digestMissing, notComparedNote(2, digestMissing)},
        {"duplicates, a file's finding", digestMissing, *OwnFileFinding::notCompared(digestMissing).explanation},
        // Free Up Memory: a press that found nothing says so.
        {"free-up", nothing, outcomeSentence(nothing, kFreeUpWords)},
        {"free-up", notPermitted, outcomeSentence(notPermitted, kFreeUpWords)},
        // Presentation mode: each effect that did not land said as itself.
        {"presentation", done, presentation(true, done, done).text},
        {"presentation", notPermitted, presentation(true, done, notPermitted).text},
        {"presentation", noDoNotDisturb, presentation(true, done, noDoNotDisturb).text},
        {"presentation, off", notPermitted, presentation(false, done, notPermitted).text},
        {"presentation, both", notPermitted, presentation(true, notPermitted, notPermitted).text},
        // The microphone switch: the outcome's own words, its reason where it cannot act.
        {"mute", notPermitted, QuickToolOutcomes::micSentence(notPermitted, true)},
        {"mute", unreadVolume, QuickToolOutcomes::micSentence(unreadVolume, true)},
        {"mute", Outcome::missing("the pactl tool"), QuickToolOutcomes::micSentence(Outcome::missing("the pactl tool"), true)},
        {"unmute", notPermitted, QuickToolOutcomes::micSentence(notPermitted, false)},
        // Tweaks, by how the write ended.
        {"tweaks", notPermitted, tweakSaid(TweakOutcome::notWritten, notPermitted)},
        {"tweaks", notPermitted, tweakSaid(TweakOutcome::refusedUnrecordable, notPermitted)},
        {"tweaks", Outcome::unread("what it holds now"), tweakSaid(TweakOutcome::refusedUnreadable, Outcome::unread(""))},
        {"tweaks", Outcome::missing("such a setting"), tweakSaid(TweakOutcome::unavailable, Outcome::missing(""))},
        {"tweaks", notPermitted, tweakSaid(TweakOutcome::locked, notPermitted)},
        // Emptying the Trash.
        {"Trash", nothing, trashSaid(TrashEmptyReport::of({}, {}), nothing)},
        {"Trash", done, trashSaid(TrashEmptyReport::of(emptied, {}), done)},
        {"Trash", notPermitted, trashSaid(TrashEmptyReport::of(stuck, {}), notPermitted)},
        {"Trash", Outcome::unread("the Trash"), trashSaid(TrashEmptyReport::of(unreadable, {}), Outcome::unread(""))},
    };
    // Long sentences are split into adjacent literals, which the language joins. A comma lost
    // between two entries would join those as well, leaving 23 sentences for 24 rows, and the size
    // check below would stop the test.
    const std::vector<std::string> expected = {
        "There was nothing to compare.",
        "The digest module is missing, so nothing was compared.",
        "2 files not compared: the digest module is missing",
        "The digest module is missing, so nothing was compared. Vantry can't tell whether it is a copy of another "
        "file, so it says neither.",
        "Nothing safe to free right now",
        "That isn't permitted here, so nothing was freed.",
        "Presentation mode on",
        "Presentation mode on \u2014 Do Not Disturb could not be turned on",
        "Presentation mode on \u00b7 this desktop has no Do Not Disturb to turn on",
        "Presentation mode off \u2014 Do Not Disturb could not be put back",
        "Presentation mode on \u2014 the microphone could not be muted: that isn't permitted here and Do Not Disturb "
        "could not be turned on",
        "That isn't permitted here, so nothing was muted.",
        "Couldn't read the microphone's volume, so nothing was muted.",
        "The pactl tool is missing, so nothing was muted.",
        "That isn't permitted here, so nothing was unmuted.",
        "Couldn't change Key repeat \u2014 the desktop didn't accept the change.",
        "Left Key repeat alone \u2014 it holds a kind of value Vantry couldn't put back later.",
        "Left Key repeat alone \u2014 Vantry couldn't read what it holds now, so it couldn't put it back later.",
        "Couldn't change Key repeat \u2014 this desktop has no such setting.",
        "Couldn't change Key repeat \u2014 it is locked by the system's settings.",
        "The Trash was already empty.",
        "Trash emptied \u2014 2 MB reclaimed.",
        "2 items would not go. Something may still have them open.",
        "The Trash can't be read, and the system did not say why.",
    };
    // Fatal, because the loop below indexes expected by the size of rows and would read past its
    // end if expected were shorter.
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t index = 0; index < rows.size(); ++index) {
        // The label isn't unique: three tweak rows share the act and the notPermitted kind. In
        // such a case the two compared sentences show which row failed.
        SCOPED_TRACE(std::string(rows[index].act) + " / " + std::string(outcomeKindName(rows[index].outcome)));
        EXPECT_EQ(rows[index].said, expected[index]);
    }
}

// A failure is never styled as good news, and an effect the desktop lacks
// is no failure of the switch.
TEST(OutcomeWordsTest, PresentationModesToastIsAnErrorOnlyWhenAnEffectDidNotLand) {
    using QuickToolOutcomes::presentation;
    // The two outcomes stand in the order presentation takes them, microphone first and Do Not
    // Disturb second. Swapping them would still compile, as both have the same type.
    struct Case {
        const char* name;
        bool on;
        Outcome microphone;
        Outcome doNotDisturb;
        ToastStyle style;
    };
    // The style depends on the kinds and, where nothing failed, on the direction. With the
    // microphone at nothing(), a missing Do Not Disturb still gives success, while an unread one
    // gives error. Two successes give success when switching on but info when switching off.
    const Case cases[] = {
        {"all landed", true, Outcome::succeeded(), Outcome::succeeded(), ToastStyle::success},
        {"off, all put back", false, Outcome::succeeded(), Outcome::succeeded(), ToastStyle::info},
        {"effects left out", true, Outcome::nothing(), Outcome::nothing(), ToastStyle::success},
        {"no setting here", true, Outcome::nothing(), Outcome::missing("Do Not Disturb"), ToastStyle::success},
        {"could not read it first", true, Outcome::nothing(), Outcome::unread("Do Not Disturb"), ToastStyle::error},
        {"microphone refused", false, Outcome::refusedBy(Refusal::notPermitted), Outcome::nothing(), ToastStyle::error},
    };
    for (const Case& c : cases) {
        // Looks at the style alone; the wording for these kinds of ending is held by the table in
        // the test above.
        EXPECT_EQ(presentation(c.on, c.microphone, c.doNotDisturb).style, c.style) << c.name;
    }
}

}  // namespace outcomeWordsTest
}  // namespace vantry
