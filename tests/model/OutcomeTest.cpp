#include "base/Outcome.h"

#include <gtest/gtest.h>

namespace vantry {
namespace outcomeTest {

struct Case {
    Outcome outcome;
    const char* act;
    const char* reading;
    const char* kind;
};

TEST(OutcomeTest, EachKindIsSaidAsItselfForAnActAndForAReading) {
    const OutcomeAct remove{"remove", "removed"};
    const Case cases[] = {
        {Outcome::succeeded(), "", "", "done"},
        {Outcome::nothing(), "There was nothing to remove.", "", "nothing to do"},
        {Outcome::refusedBy(Refusal::dismissed), "The administrator prompt was dismissed, so nothing was removed.",
         "The administrator prompt was dismissed, so it wasn't read.", "refused: dismissed"},
        {Outcome::refusedBy(Refusal::noWayToAsk, "Error getting authority"),
         "This computer has no way to ask for an administrator's approval, so nothing was removed.",
         "This computer has no way to ask for an administrator's approval, so it wasn't read.",
         "refused: no way to ask"},
        {Outcome::refusedBy(Refusal::notPermitted), "That isn't permitted here, so nothing was removed.",
         "Reading it isn't permitted here.", "refused: not permitted"},
        {Outcome::missing("the digest module"), "The digest module is missing, so nothing was removed.",
         "The digest module is missing.", "unavailable"},
        {Outcome::unread("the serial number"), "Couldn't read the serial number, so nothing was removed.",
         "Couldn't read the serial number.", "could not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(outcomeSentence(c.outcome, remove), c.act);
        EXPECT_EQ(readingSentence(c.outcome), c.reading);
        EXPECT_EQ(outcomeKindName(c.outcome), c.kind);
    }
}

TEST(OutcomeTest, OnlyRefusalsMissingPiecesAndFailedReadsAreFailures) {
    EXPECT_FALSE(Outcome::succeeded().isFailure());
    EXPECT_FALSE(Outcome::nothing().isFailure());
    EXPECT_TRUE(Outcome::nothing().isNothing());
    EXPECT_TRUE(Outcome::refusedBy(Refusal::dismissed).isFailure());
    EXPECT_TRUE(Outcome::missing("pkexec").isFailure());
    EXPECT_TRUE(Outcome::unread("the serial number").isFailure());
    // Two refusals by different hands are different outcomes.
    EXPECT_NE(Outcome::refusedBy(Refusal::dismissed), Outcome::refusedBy(Refusal::noWayToAsk));
}

}  // namespace outcomeTest
}  // namespace vantry
