/*
 * Pins down the wording and small rules behind Ask: how lists are spoken, which texts parse into
 * kinds, domains and deeds, which sentences and titles come out, and when AskState signals a
 * change. The vocabulary tests call free functions and static factories and share no fixture;
 * several run a table of inputs against expected values. The AskState tests each build a fresh
 * object, write to it and read it back, one of them counting signals as well. Sentences are
 * compared whole, so rewording one means changing it here too.
 */
#include "ask/AskAnswer.h"
#include "ask/AskAvailability.h"
#include "ask/AskDeed.h"
#include "ask/AskReplyKind.h"
#include "ask/AskText.h"
#include "ask/services/AskState.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace vantry {
namespace askVocabularyTest {
namespace {

TEST(AskVocabularyTest, SpokenListJoinsWithCommasAndOneAnd) {
    // The last pair joins with "and" and has no comma before it. An item that already contains
    // "and" is joined like any other, so the last case reads "fans and temperature and x".
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{}, ""},
        {{"battery"}, "battery"},
        {{"memory pressure", "battery"}, "memory pressure and battery"},
        {{"a", "b", "c"}, "a, b and c"},
        {{"fans and temperature", "x"}, "fans and temperature and x"},
    };
    for (const auto& [items, expected] : cases) EXPECT_EQ(spokenList(items), expected);
}

TEST(AskVocabularyTest, ReplyKindsParseTrimmedInAnyCaseAndNothingElse) {
    // Blanks around the text and letter case don't matter, so "\toutofscope " still gives
    // outOfScope. What is left must be the whole name: "measured please" starts with a valid kind
    // and yet gives nothing.
    const std::vector<std::pair<std::string, std::optional<AskReplyKind>>> cases{
        {"measured", AskReplyKind::measured},
        {"  Conversation\n", AskReplyKind::conversation},
        {"CAPABILITY", AskReplyKind::capability},
        {"\toutofscope ", AskReplyKind::outOfScope},
        {"weather", std::nullopt},
        {"measured please", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, kind] : cases) EXPECT_EQ(parseAskReplyKind(text), kind) << text;
}

TEST(AskVocabularyTest, DomainsParseOnlyTheirExactNamesAndPhrasesDifferForThree) {
    EXPECT_EQ(askDomainFromRaw("memory"), AskDomain::memory);
    // Domain names are case-sensitive, unlike reply kinds and deed ids.
    EXPECT_EQ(askDomainFromRaw("Memory"), std::nullopt);
    EXPECT_EQ(kAllAskDomains.size(), 8u);
    // Collected in the order of kAllAskDomains and compared as a vector, so reordering that list
    // can break this test even when the phrases stay the same.
    std::vector<AskDomain> differing;
    for (AskDomain domain : kAllAskDomains) {
        if (retrievalPhrase(domain) != promptPhrase(domain)) differing.push_back(domain);
    }
    EXPECT_EQ(differing, (std::vector{AskDomain::processor, AskDomain::storage, AskDomain::hardware}));
}

TEST(AskVocabularyTest, TheModelOffHeadlineGreetsOnlyAKnownOwner) {
    EXPECT_EQ(headline(AskAvailability::intelligenceOff, std::nullopt),
              "Asking about this computer needs the system's on-device model, and it is off right now.");
    // With a name in front, the sentence continues after the dash, so "Asking" becomes "asking".
    // The two forms can't be built by plain prefixing.
    EXPECT_EQ(headline(AskAvailability::intelligenceOff, "Ada"),
              "Hello Ada \u2014 asking about this computer needs the system's on-device model, and it is off right now.");
    // Ready has neither headline nor remedy, even with a known owner, so callers must handle an
    // empty optional.
    EXPECT_EQ(headline(AskAvailability::ready, "Ada"), std::nullopt);
    EXPECT_EQ(remedy(AskAvailability::ready), std::nullopt);
    EXPECT_EQ(headline(AskAvailability::deviceNotEligible, std::nullopt),
              "This computer cannot run the on-device model that answers questions.");
    EXPECT_EQ(remedy(AskAvailability::deviceNotEligible), "Everything else in Vantry works exactly the same.");
    // This platform has no on-device model at all.
    EXPECT_EQ(systemAskAvailability(), AskAvailability::deviceNotEligible);
}

TEST(AskVocabularyTest, TheDeedCatalogueHasTenChoicesAndNone) {
    // Vector equality fixes the order too: six proposals, four settings places, then "none". That
    // last id is a choice but not a deed, and parsing it gives nullopt.
    EXPECT_EQ(AskDeed::choiceIDs(),
              (std::vector<std::string>{"freeMemory", "clearDisk", "reviewLoginItems", "reviewConnections",
                                        "reviewProcesses", "runFirstAid", "settings.storage", "settings.startup",
                                        "settings.network", "settings.power", "none"}));
    EXPECT_EQ(AskDeed::reveal(AskDomain::storage).id(), "settings.storage");
    EXPECT_EQ(AskDeed::navigate(AskProposal::runFirstAid).id(), "runFirstAid");
    // reveal() builds a deed for these four domains as well, but the catalogue leaves them out.
    // That matches "settings.memory" failing to parse in the next test.
    for (AskDomain domain : {AskDomain::memory, AskDomain::processor, AskDomain::cooling, AskDomain::hardware}) {
        EXPECT_EQ(std::count(AskDeed::all().begin(), AskDeed::all().end(), AskDeed::reveal(domain)), 0);
    }
}

TEST(AskVocabularyTest, DeedsParseFromTheirIdsOnly) {
    // Ids match after trimming and without regard to case. "Review connections" is the title shown
    // for a proposal, not its id "reviewConnections", so the inner space makes it fail.
    const std::vector<std::pair<std::string, std::optional<AskDeed>>> cases{
        {"  SETTINGS.STORAGE \n", AskDeed::reveal(AskDomain::storage)},
        {"reviewconnections", AskDeed::navigate(AskProposal::reviewConnections)},
        {"none", std::nullopt},
        {"Review connections", std::nullopt},
        {"settings.memory", std::nullopt},
    };
    for (const auto& [text, deed] : cases) EXPECT_EQ(AskDeed::parse(text), deed) << text;
}

TEST(AskVocabularyTest, RoutesLeadToTheProposalThatFitsThem) {
    // Disk and developer both lead to clearDisk, so the mapping can't be reversed one to one.
    // Startup, devices and a missing route propose nothing.
    const std::vector<std::pair<std::optional<DesktopSection>, std::optional<AskProposal>>> cases{
        {DesktopSection::dashboard, AskProposal::freeMemory},
        {DesktopSection::appsRunning, AskProposal::reviewProcesses},
        {DesktopSection::disk, AskProposal::clearDisk},
        {DesktopSection::developer, AskProposal::clearDisk},
        {DesktopSection::apps, AskProposal::reviewLoginItems},
        {DesktopSection::network, AskProposal::reviewConnections},
        {DesktopSection::checkup, AskProposal::runFirstAid},
        {DesktopSection::startup, std::nullopt},
        {DesktopSection::devices, std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [route, proposal] : cases) EXPECT_EQ(proposalForRoute(route), proposal);
    // The way back picks one section per proposal: clearDisk goes to disk, never to developer.
    EXPECT_EQ(section(AskProposal::clearDisk), DesktopSection::disk);
    EXPECT_EQ(section(AskProposal::reviewLoginItems), DesktopSection::apps);
}

TEST(AskVocabularyTest, ActionTitlesNameTheirPlace) {
    EXPECT_EQ(AskAction::propose(AskProposal::reviewConnections).title(), "Review connections");
    // Storage is called "disk space" here but "disk headroom" in the reading line, so its two
    // phrases are not interchangeable.
    EXPECT_EQ(AskAction::reveal(AskDomain::storage).title(), "Open disk space in Settings");
    EXPECT_EQ(AskAction::reveal(AskDomain::power).title(), "Open battery in Settings");
    EXPECT_EQ(AskAction::enableIntelligence().title(), "Turn on in Settings");
    // Turning a deed into an action keeps its proposal or domain, so the result equals the action
    // built directly.
    EXPECT_EQ(AskAction::from(AskDeed::navigate(AskProposal::clearDisk)), AskAction::propose(AskProposal::clearDisk));
    EXPECT_EQ(AskAction::from(AskDeed::reveal(AskDomain::network)), AskAction::reveal(AskDomain::network));
}

TEST(AskVocabularyTest, ProvenanceNamesTheSourcesAndTheClockTime) {
    AskAnswer answer;
    EXPECT_EQ(answer.provenance(), "");
    answer.takenAt = std::chrono::system_clock::now();
    // The expected time comes from the same takenAt that provenance() reads, so a minute passing
    // during the test can't make the two differ.
    const std::string time = clockTime(answer.takenAt);
    // Must stop the test on failure, because the next line indexes the string. The shape is two
    // characters, a colon and two more, as in 09:05.
    ASSERT_EQ(time.size(), 5u);
    EXPECT_EQ(time[2], ':');
    answer.sources = {"battery"};
    EXPECT_EQ(answer.provenance(), "Read from battery \u00B7 " + time);
    answer.sources = {"memory pressure", "fans and temperature"};
    EXPECT_EQ(answer.provenance(), "Read from memory pressure and fans and temperature \u00B7 " + time);
}

TEST(AskVocabularyTest, TrimmingTakesUnicodeBlanksAndLineBreaks) {
    // The no-break space and the line separator take several bytes each in UTF-8, so a trim that
    // tests single bytes for ASCII blanks would leave them. Blanks between words stay.
    EXPECT_EQ(askTrimmed("\u00A0 \n free space?\u2028\r\n"), "free space?");
    EXPECT_EQ(askTrimmed(" \n\t "), "");
    EXPECT_EQ(askTrimmed("a b"), "a b");
}

TEST(AskStateTest, WritesNotifyOnlyOnChangeButTurnsAlways) {
    AskState state;
    // The spies are connected before the first write, so the counts below cover every signal from
    // these setters.
    QSignalSpy composer(&state, &AskState::composerChanged);
    QSignalSpy suggestions(&state, &AskState::suggestionsChanged);
    QSignalSpy turns(&state, &AskState::turnsChanged);
    // Writing the empty text a fresh state already holds is no change, and neither is the repeated
    // "disk?". Three writes give one signal.
    state.setComposer("");
    state.setComposer("disk?");
    state.setComposer("disk?");
    EXPECT_EQ(composer.count(), 1);
    // Suggestions are compared by content: the second list is a separate object with equal entries
    // and stays silent.
    state.setSuggestions({{"suggestion.0", "Why is it slow?"}});
    state.setSuggestions({{"suggestion.0", "Why is it slow?"}});
    EXPECT_EQ(suggestions.count(), 1);
    // Setting an empty list on an empty state still signals. With the append and the successful
    // replace that makes three; the replace for the unknown id "gone" returns false and adds none.
    state.setTurns({});
    state.appendTurn({"t1", "q", AskTurnState::thinking()});
    EXPECT_TRUE(state.replaceTurnState("t1", AskTurnState::failed("no")));
    EXPECT_FALSE(state.replaceTurnState("gone", AskTurnState::failed("no")));
    EXPECT_EQ(turns.count(), 3);
    // Asserted before the pointer is dereferenced. The failure text shows that the replace reached
    // the stored turn, which began as thinking.
    ASSERT_NE(state.turn("t1"), nullptr);
    EXPECT_EQ(*state.turn("t1")->state.failure(), "no");
}

TEST(AskStateTest, TheReadingLineFollowsTheDomainsRead) {
    AskState state;
    // With nothing being read there is no line at all, rather than an empty one.
    EXPECT_EQ(state.readingLine(), std::nullopt);
    state.setReading({AskDomain::memory});
    EXPECT_EQ(state.readingLine(), "Reading memory pressure\u2026");
    // The new list takes over from the old one, so memory appears once. The phrases are joined as
    // in the spoken list, with the ellipsis after the last.
    state.setReading({AskDomain::memory, AskDomain::storage, AskDomain::cooling});
    EXPECT_EQ(state.readingLine(), "Reading memory pressure, disk headroom and fans and temperature\u2026");
}

}  // namespace
}  // namespace askVocabularyTest
}  // namespace vantry
