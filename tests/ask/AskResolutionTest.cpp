/*
 * Checks how a model's reply is held against the readings it was served. AskResolution::resolve()
 * comes out as an answer, as an unsupported claim, or as a list of numbers that the readings do
 * not bear out. The rules for numerals, support, citations and deeds are also tested on their own,
 * with small hand-made readings, so a failure in resolve() can be traced to one of them. The last
 * two tests cover AskConversation: cutting a text to its first sentence and handing on recent
 * exchanges.
 */
#include "AskFixtures.h"

#include "ask/AskConversation.h"
#include "ask/AskResolution.h"

#include <gtest/gtest.h>

namespace vantry {
namespace askResolutionTest {
namespace {

using test::reading;

// A fixed moment, passed in where a clock might be read, so that takenAt can be compared exactly.
const Date kAt = std::chrono::sys_days{std::chrono::year{2026} / 12 / 19};

TEST(AskResolutionTest, NumeralsRunThroughDigitsPointsAndCommas) {
    // A point or comma belongs to a numeral only between digits: "12." gives 12 and ".5" gives 5,
    // while 1,024.5 stays whole and as written. Digits inside a word count, so "v2" gives 2, and a
    // repeated numeral is listed once. Superscripts, fractions and digits of other scripts count
    // too.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
        {"Swap is 2.5 GB.", {"2.5"}},
        {"It holds 1,024.5 files, then 12.", {"1,024.5", "12"}},
        {"12 and 12 again", {"12"}},
        {"Version .5 of v2", {"5", "2"}},
        {"x\u00B2 and \u00BD a core", {"\u00B2", "\u00BD"}},
        {"Arabic \u0663\u0664 digits", {"\u0663\u0664"}},
        {"no numbers here", {}},
    };
    for (const auto& [text, numerals] : cases) EXPECT_EQ(AskResolution::numerals(text), numerals) << text;
}

TEST(AskResolutionTest, ANumberIsSupportedByAnEqualOrLongerMeasuredOne) {
    // Details count as well as values: the 16 in the first case occurs only in "Of 16 GB
    // installed".
    const std::vector<AskReading> readings{reading("memory.inUse", AskDomain::memory, "11.2", "GB", "Of 16 GB installed"),
                                           reading("storage.x", AskDomain::storage, "175"),
                                           reading("files", AskDomain::storage, "1,024")};
    // A number passes if a measured one equals it or begins with it, as 175 does with 17 and 1,024
    // with 1. It does not pass for being close: 11.3 fails against 11.2.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
        {"11.2 GB of 16 are in use", {}},
        {"17 is a prefix of 175", {}},
        {"1 is a prefix of 1,024", {}},
        {"11.3 GB and 2.5 GB", {"11.3", "2.5"}},
    };
    for (const auto& [text, missing] : cases) EXPECT_EQ(AskResolution::unmeasured(text, readings), missing) << text;
    // With no readings, no number has support.
    EXPECT_EQ(AskResolution::unmeasured("It has 3 apps", {}), std::vector<std::string>{"3"});
}

TEST(AskResolutionTest, CitationsAreTrimmedDistinctServedAndAtMostThree) {
    const std::vector<AskReading> served{reading("a", AskDomain::memory, "1"), reading("b", AskDomain::storage, "2"),
                                         reading("a", AskDomain::memory, "7"), reading("c", AskDomain::power, "3"),
                                         reading("d", AskDomain::cooling, "4")};
    // Traced through: "missing" was not served and drops out, " a\n" is trimmed to a, the second a
    // is a repeat, b and c follow, and d is over the limit of three. Ids that drop out do not use
    // up a place.
    const auto cited = AskResolution::cited({"missing", " a\n", "a", "b", "c", "d"}, served);
    ASSERT_EQ(cited.size(), 3u);
    EXPECT_EQ(cited[0].value, "1");  // the first served of an id
    EXPECT_EQ(cited[1].id, "b");
    EXPECT_EQ(cited[2].id, "c");
}

TEST(AskResolutionTest, MeasuredRepliesNeedAServedCitationAndMeasuredNumbers) {
    const AskReading swap = reading("memory.swap", AskDomain::memory, "2.5", "GB", "Steady", AskTone::neutral,
                                    DesktopSection::dashboard);
    const AskReading other = reading("storage.free", AskDomain::storage, "9", "", "", AskTone::neutral,
                                     DesktopSection::disk);
    // Cites an id that exists but was never served.
    EXPECT_TRUE(AskResolution::resolve({"Swap is steady.", {"memory.pressure"}, "", AskReplyKind::measured}, {swap}, kAt)
                    .isUnsupportedClaim());
    // A number found only in a served reading that is not cited.
    const AskResolution invented =
        AskResolution::resolve({"Swap is 9 GB.", {"memory.swap"}, "", AskReplyKind::measured}, {swap, other}, kAt);
    // The outcomes are told apart by null pointers, so each is asserted before it is read.
    ASSERT_NE(invented.unmeasuredNumerals(), nullptr);
    EXPECT_EQ(*invented.unmeasuredNumerals(), std::vector<std::string>{"9"});

    const AskResolution good =
        AskResolution::resolve({"  Swap is at 2.5 GB.\n", {"memory.swap", "storage.free"}, "", AskReplyKind::measured},
                               {swap, other}, kAt);
    ASSERT_NE(good.answer(), nullptr);
    // Surrounding blanks and line breaks are trimmed from the reply's text.
    EXPECT_EQ(good.answer()->summary, "Swap is at 2.5 GB.");
    EXPECT_EQ(good.answer()->kind, AskAnswerKind::answered);
    // One source for each cited reading, in the order of the citations.
    EXPECT_EQ(good.answer()->sources, (std::vector<std::string>{"memory pressure", "disk headroom"}));
    // The reply names no action, so the first cited reading decides: its route is the dashboard,
    // which gives freeMemory. The second reading's route to the disk section is not used.
    EXPECT_EQ(good.answer()->action, AskAction::propose(AskProposal::freeMemory));
    EXPECT_EQ(good.answer()->takenAt, kAt);
}

TEST(AskResolutionTest, TheActionComesFromTheReplyElseTheFirstCitedRoute) {
    const AskReading routed = reading("storage.free", AskDomain::storage, "9", "", "", AskTone::neutral, DesktopSection::disk);
    const AskReading unrouted = reading("hardware.chip", AskDomain::hardware, "x");
    // Three cases in order: a known action name wins over the reading's route, an unknown name
    // falls back to that route, and with neither name nor route there is no action.
    const std::vector<std::tuple<std::string, AskReading, std::optional<AskAction>>> cases{
        {"reviewConnections", routed, AskAction::propose(AskProposal::reviewConnections)},
        {"somewhere", routed, AskAction::propose(AskProposal::clearDisk)},
        {"", unrouted, std::nullopt},
    };
    for (const auto& [action, evidence, expected] : cases) {
        // The text has no numerals and the reply cites the one reading served, so neither of the
        // other rules can get in the way.
        const auto resolved = AskResolution::resolve({"Fine.", {evidence.id}, action, AskReplyKind::measured}, {evidence}, kAt);
        ASSERT_NE(resolved.answer(), nullptr);
        EXPECT_EQ(resolved.answer()->action, expected) << action;
    }
}

TEST(AskResolutionTest, OtherKindsNeverCarrySourcesOrActions) {
    // Its route would give a measured reply an action, so an empty action below comes from the
    // kind of reply.
    const AskReading served = reading("storage.free", AskDomain::storage, "9", "", "", AskTone::neutral, DesktopSection::disk);
    const auto declined = AskResolution::resolve({"Not mine to do.", {"storage.free"}, "", AskReplyKind::outOfScope},
                                                 {served}, kAt);
    ASSERT_NE(declined.answer(), nullptr);
    EXPECT_EQ(declined.answer()->kind, AskAnswerKind::declined);
    // A declined answer keeps the reading it cited but shows no source for it; the capability
    // answer below drops the reading as well.
    EXPECT_EQ(declined.answer()->evidence.size(), 1u);
    EXPECT_TRUE(declined.answer()->sources.empty());
    EXPECT_FALSE(declined.answer()->action);
    const auto capability = AskResolution::resolve({"I read memory.", {"storage.free"}, "", AskReplyKind::capability},
                                                   {served}, kAt);
    ASSERT_NE(capability.answer(), nullptr);
    EXPECT_EQ(capability.answer()->kind, AskAnswerKind::conversational);
    EXPECT_TRUE(capability.answer()->evidence.empty());
    // The rule on numbers holds for small talk too: with nothing served, the 2 has no support.
    EXPECT_NE(AskResolution::resolve({"Hello 2 you.", {}, "", AskReplyKind::conversation}, {}, kAt).unmeasuredNumerals(),
              nullptr);
}

// A navigation needs evidence that leads to its section, and a reveal needs a reading of its
// domain. What fails this becomes no deed at all and is not swapped for one that fits.
TEST(AskResolutionTest, DeedsStandOnlyWhereTheEvidenceLeads) {
    const std::vector<AskReading> storage{
        reading("storage.free", AskDomain::storage, "9", "", "", AskTone::neutral, DesktopSection::disk)};
    const std::vector<AskReading> network{
        reading("network.ports", AskDomain::network, "2", "", "", AskTone::neutral, DesktopSection::network)};
    EXPECT_EQ(AskResolution::vetted(AskDeed::navigate(AskProposal::freeMemory), storage), std::nullopt);
    EXPECT_EQ(AskResolution::vetted(AskDeed::reveal(AskDomain::storage), storage), AskDeed::reveal(AskDomain::storage));
    EXPECT_EQ(AskResolution::vetted(AskDeed::reveal(AskDomain::power), storage), std::nullopt);
    EXPECT_EQ(AskResolution::vetted(AskDeed::navigate(AskProposal::reviewConnections), network),
              AskDeed::navigate(AskProposal::reviewConnections));
    // Evidence alone does not bring forth a deed or a proposal where none was given.
    EXPECT_EQ(AskResolution::vetted(std::nullopt, network), std::nullopt);
    EXPECT_EQ(AskResolution::allowedProposal(std::nullopt, network), std::nullopt);
}

TEST(AskResolutionTest, TheFirstSentenceEndsAtTheFirstMark) {
    // The mark itself is kept, blanks at both ends are trimmed, and a text without a mark is
    // returned whole. A point inside a number counts as a mark like any other, so "2.5 GB is in
    // use." ends at "2.".
    const std::vector<std::pair<std::string, std::string>> cases{
        {"  Hello there. How are you?  ", "Hello there."},
        {"No marks at all", "No marks at all"},
        {"Is that all?", "Is that all?"},
        {"Wow! Fine.", "Wow!"},
        {"2.5 GB is in use.", "2."},
        {"", ""},
    };
    for (const auto& [text, first] : cases) EXPECT_EQ(AskConversation::firstSentence(text), first) << text;
}

TEST(AskResolutionTest, TheConversationHandsOnItsLastThreeExchanges) {
    AskConversation conversation;
    for (int index = 0; index < 5; ++index) {
        conversation.exchanges.push_back({std::to_string(index), "r", AskReplyKind::conversation, {}});
    }
    // Of the exchanges 0 to 4 the last three are 2, 3 and 4, handed on with the oldest first.
    const auto recent = conversation.recent(3);
    ASSERT_EQ(recent.size(), 3u);
    EXPECT_EQ(recent.front().asked, "2");
    EXPECT_EQ(recent.back().asked, "4");
    // Keeps the first two exchanges. Asking for more than there are gives what is there.
    conversation.exchanges.resize(2);
    EXPECT_EQ(conversation.recent(3).size(), 2u);
}

}  // namespace
}  // namespace askResolutionTest
}  // namespace vantry
