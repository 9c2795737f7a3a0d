/*
 * Pins the texts and documents exchanged with the model behind Ask: instruction prompts, the JSON
 * each schema admits, the tool's tagged readings and the transcripts rebuilt from earlier
 * exchanges. Prompts and schemas have to agree, since the route keys listed in one are the values
 * the other accepts. The transcript tests share the small history from exchanges() and compare
 * kind and text through shape(), while chatOf() builds longer chats for condensing. Wording is
 * compared exactly, line breaks included, so a change to a prompt has to be made here as well.
 */
#include "AskFixtures.h"

#include "ask/AskDocuments.h"
#include "ask/AskInstructions.h"
#include "ask/AskTranscript.h"

#include <gtest/gtest.h>

#include <set>

namespace vantry {
namespace askModelTextsTest {
namespace {

using Kind = AskTranscriptEntry::Kind;

TEST(AskInstructionsTest, TheDomainListJoinsItsLastTwoWithAndAsWritten) {
    // Only this expectation spells the list out. The two below reuse phraseList(), so they check
    // its place in each prompt and not its wording.
    EXPECT_EQ(AskInstructions::phraseList(),
              "memory pressure, what is running, disk space, what opens at login, network connections, battery, fans "
              "and temperature and the chip, the memory size and the system version");
    EXPECT_NE(AskInstructions::sorting().find(": " + AskInstructions::phraseList() + ".\nconversation"), std::string::npos);
    EXPECT_NE(AskInstructions::capability().find(AskInstructions::phraseList()), std::string::npos);
}

// The owner's sentence is a paragraph of its own between two fixed ones. With nullopt those two
// meet with a single blank line between them, so no gap is left where the name would be.
TEST(AskInstructionsTest, ThePersonaNamesTheOwnerOnlyWhenKnown) {
    const std::string plain = AskInstructions::persona("Vantry", std::nullopt);
    EXPECT_TRUE(plain.starts_with("You are Vantry. You watch this computer"));
    EXPECT_NE(plain.find("a guide.\n\nYou have taken no reading, so say nothing about the state of this computer."),
              std::string::npos);
    const std::string named = AskInstructions::persona("Vantry", "Ada");
    EXPECT_NE(named.find("a guide.\n\nThe person who owns this computer is called Ada.\n\nYou have taken"), std::string::npos);
}

TEST(AskInstructionsTest, TheRouteListOffersEveryDeedThenNone) {
    const std::string routes = AskInstructions::routes();
    EXPECT_TRUE(routes.starts_with("Where you may send them:\nfreeMemory | Free up memory\nclearDisk | "));
    EXPECT_NE(routes.find("\nsettings.power | Open battery in Settings\nnone | nowhere"), std::string::npos);
    EXPECT_TRUE(routes.ends_with("none | nowhere"));
    // Eleven breaks make twelve lines: the heading and eleven routes, "none" among them. A new
    // route raises this count.
    EXPECT_EQ(std::count(routes.begin(), routes.end(), '\n'), 11);
    EXPECT_EQ(AskInstructions::actionPrompt("Swap is steady."), routes + "\n\nSwap is steady.");
}

// Only nullopt means no hint. An empty string is still a hint, so its blank line stays in front of
// the question.
TEST(AskInstructionsTest, AHintGoesFirstEvenWhenEmpty) {
    EXPECT_EQ(AskInstructions::hinted(std::nullopt, "Why?"), "Why?");
    EXPECT_EQ(AskInstructions::hinted("", "Why?"), "\n\nWhy?");
    EXPECT_EQ(AskInstructions::hinted("Cite.", "Why?"), "Cite.\n\nWhy?");
}

TEST(AskDocumentsTest, SchemasAdmitOnlyWhatTheirGuidesAllow) {
    using nlohmann::json;
    const auto& sorting = AskDocumentSchema::sorting();
    EXPECT_TRUE(sorting.admits(json{{"thinking", ""}, {"kind", "capability"}}));
    EXPECT_FALSE(sorting.admits(json{{"thinking", ""}, {"kind", "weather"}}));
    // The kind is a valid one here, so the refusal comes from the absent "thinking" key; the first
    // document shows that it may be empty but has to be there.
    EXPECT_FALSE(sorting.admits(json{{"kind", "measured"}}));

    const auto& phrasing = AskDocumentSchema::phrasing();
    EXPECT_TRUE(phrasing.admits(json{{"thinking", ""}, {"summary", "s"}, {"readingIDs", {"a", "b", "c"}}}));
    // Three ids pass, while none and four are refused. The empty list is spelled json::array()
    // because empty braces would not make an array.
    EXPECT_FALSE(phrasing.admits(json{{"thinking", ""}, {"summary", "s"}, {"readingIDs", json::array()}}));
    EXPECT_FALSE(phrasing.admits(json{{"thinking", ""}, {"summary", "s"}, {"readingIDs", {"a", "b", "c", "d"}}}));

    const auto& suggestion = AskDocumentSchema::suggestion();
    EXPECT_TRUE(suggestion.admits(json{{"questions", {"a", "b", "c", "d"}}}));
    // Three questions are too few where four pass, so the model can't return a shorter list.
    EXPECT_FALSE(suggestion.admits(json{{"questions", {"a", "b", "c"}}}));
    EXPECT_EQ(suggestion.description, "Questions worth asking about this computer");

    const auto& action = AskDocumentSchema::action();
    // The accepted values are route keys, the part left of the bar in routes(). Free wording is
    // refused, so a reply can be matched to a route by its key.
    EXPECT_TRUE(action.admits(json{{"thinking", ""}, {"action", "none"}}));
    EXPECT_TRUE(action.admits(json{{"thinking", ""}, {"action", "settings.storage"}}));
    EXPECT_FALSE(action.admits(json{{"thinking", ""}, {"action", "Review connections"}}));

    EXPECT_TRUE(AskDocumentSchema::chat().admits(json{{"reply", "Hello."}}));
    // The key is right but the value is a number, so this one fails on type alone.
    EXPECT_FALSE(AskDocumentSchema::chat().admits(json{{"reply", 3}}));
    EXPECT_TRUE(AskDocumentSchema::readingArguments().admits(json{{"about", "disk"}}));
}

TEST(AskReadingToolTest, ReadingsBecomeTaggedLines) {
    // No readings gives a sentence and not an empty text, so the model is told that nothing was
    // measured.
    EXPECT_EQ(AskReadingTool::output({}), "No measurement is available for that yet.");
    const std::vector<AskReading> readings{
        test::reading("memory.inUse", AskDomain::memory, "11.2", "GB", "Of 16 GB installed"),
        test::reading("memory.pressure", AskDomain::memory, "Normal", "", ""),
    };
    // The name "Reading memory" comes from the fixture, which puts "Reading " before the domain.
    // An empty unit adds no second space before the dot, but an empty detail still leaves the dot
    // and its space at the end.
    EXPECT_EQ(AskReadingTool::output(readings),
              "<reading id=\"memory.inUse\">Reading memory is 11.2 GB \u00B7 Of 16 GB installed</reading>\n"
              "<reading id=\"memory.pressure\">Reading memory is Normal \u00B7 </reading>");
}

// One exchange for each case the transcripts treat differently: a conversational reply of two
// sentences, a measured reply, and a conversational reply of nothing but spaces.
std::vector<AskExchange> exchanges() {
    return {{"Hi", "Hello there. Nice.", AskReplyKind::conversation, {}},
            {"Disk?", "Plenty free.", AskReplyKind::measured, {AskDomain::storage}},
            {"Thanks", "   ", AskReplyKind::conversation, {}}};
}

// Leaves out the entries' identifiers, so transcripts can be compared by kind, text and order
// alone.
std::vector<std::pair<Kind, std::string>> shape(const AskTranscript& transcript) {
    std::vector<std::pair<Kind, std::string>> found;
    for (const auto& entry : transcript.entries) found.emplace_back(entry.kind, entry.text);
    return found;
}

// The response is the name of the exchange's kind and not the reply that was shown, which is why
// the blank reply to "Thanks" still counts here.
TEST(AskTranscriptTest, SortingKeepsEveryExchangeWithItsKind) {
    EXPECT_EQ(shape(AskTranscript::sorting("sort", {})), (std::vector<std::pair<Kind, std::string>>{{Kind::instructions, "sort"}}));
    EXPECT_EQ(shape(AskTranscript::sorting("sort", exchanges())),
              (std::vector<std::pair<Kind, std::string>>{{Kind::instructions, "sort"},
                                                         {Kind::prompt, "Hi"},
                                                         {Kind::response, "conversation"},
                                                         {Kind::prompt, "Disk?"},
                                                         {Kind::response, "measured"},
                                                         {Kind::prompt, "Thanks"},
                                                         {Kind::response, "conversation"}}));
}

// "Hello there. Nice." is cut to "Hello there."; "Disk?" goes because its reply was measured, and
// "Thanks" because its reply is blank. A dropped reply takes its prompt along, so no question
// stays unanswered in the history.
TEST(AskTranscriptTest, ChatKeepsConversationalFirstSentencesOnly) {
    EXPECT_EQ(shape(AskTranscript::chat("persona", exchanges())),
              (std::vector<std::pair<Kind, std::string>>{
                  {Kind::instructions, "persona"}, {Kind::prompt, "Hi"}, {Kind::response, "Hello there."}}));
    const AskTranscript transcript = AskTranscript::chat("persona", exchanges());
    std::set<std::string> identifiers;
    for (const auto& entry : transcript.entries) {
        identifiers.insert(entry.id);
        identifiers.insert(entry.segmentID);
    }
    // Three entries with two identifiers each must give six different ones. A segment sharing its
    // entry's id, or two entries sharing one, would make the set smaller.
    EXPECT_EQ(identifiers.size(), 2 * transcript.entries.size());
}

// Gives 2n + 1 entries, the instructions and then a prompt and a response for each exchange. Every
// reply is a single sentence, so the cut to the first sentence leaves it whole.
AskTranscript chatOf(std::size_t exchangeCount) {
    std::vector<AskExchange> list;
    for (std::size_t index = 0; index < exchangeCount; ++index) {
        list.push_back({"q" + std::to_string(index), "r" + std::to_string(index) + ".", AskReplyKind::conversation, {}});
    }
    return AskTranscript::chat("old persona", list);
}

TEST(AskTranscriptTest, CondensingKeepsTheLaterHalfFromAPrompt) {
    // 9 entries keep 4 (the last two exchanges); 8 keep 3, which start with a
    // response, so only the last exchange; 4 or fewer keep 2.
    AskTranscript eight = chatOf(4);
    // Takes out the prompt q0, leaving r0 right after the instructions. Of the eight entries the
    // last three are r2, q3 and r3, so r2 has lost its prompt and has to go too.
    eight.entries.erase(eight.entries.begin() + 1);
    const std::vector<std::pair<AskTranscript, std::vector<std::string>>> cases{
        {chatOf(4), {"new persona", "q2", "r2.", "q3", "r3."}},
        {eight, {"new persona", "q3", "r3."}},
        {chatOf(1), {"new persona", "q0", "r0."}},
        {chatOf(0), {"new persona"}},
    };
    for (const auto& [old, texts] : cases) {
        const AskTranscript condensed = AskTranscript::condensed(old, "new persona");
        std::vector<std::string> found;
        for (const auto& entry : condensed.entries) found.push_back(entry.text);
        EXPECT_EQ(found, texts) << old.entries.size();
        // Holds for the chat without exchanges as well: the new instructions replace the old ones
        // and are never counted among the entries to drop.
        EXPECT_EQ(condensed.entries.front().kind, Kind::instructions);
    }
}

}  // namespace
}  // namespace askModelTextsTest
}  // namespace vantry
