/*
 * Checks how AskRetriever ranks readings against a question. A score joins the overlap of keywords
 * with the closeness an embedding reports, if there is one, and adds a bonus for attention; when
 * nothing scores high enough, the list comes back attention first. The readings and the embedding
 * are passed in as functions, so the tests can change either. scored() and score() work on a list
 * they are given, while retrieve() fetches the current one, remembers what it handed out and
 * reports the domains served.
 */
#include "AskFixtures.h"

#include "ask/AskRetriever.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace vantry {
namespace askRetrieverTest {
namespace {

using test::reading;

using test::readingIds;

// Distances by the reading text's first word; 1 (no meaning shared) otherwise.
class FakeEmbedding : public SentenceEmbedding {
public:
    explicit FakeEmbedding(std::map<std::string, double> byFirstWord) : byFirstWord_(std::move(byFirstWord)) {}
    // The question is ignored. Keys have to be lower case, since the reading's text arrives that
    // way: the title "Chip" is found under "chip". A text without a space counts as one word,
    // because substr() then takes all of it.
    double distance(const std::string&, const std::string& text) const override {
        const auto found = byFirstWord_.find(text.substr(0, text.find(' ')));
        return found == byFirstWord_.end() ? 1.0 : found->second;
    }

private:
    std::map<std::string, double> byFirstWord_;
};

// Domain, value and unit are the same for each reading made here, so differences in score come
// from the title, the detail and the tone.
AskReading titled(std::string id, std::string title, std::string detail, AskTone tone = AskTone::neutral) {
    AskReading made = reading(std::move(id), AskDomain::hardware, "1", "", std::move(detail), tone);
    made.title = std::move(title);
    return made;
}

TEST(AskRetrieverTest, KeywordsAreLongNonStopWordsOfLettersAndDigits) {
    // The hyphen splits swap-file in two. "is", "OK" and "do" are too short, and "what" and "does"
    // are long enough but carry no meaning of their own.
    EXPECT_EQ(AskRetriever::tokens("Is it OK? What does the Mac's swap-file do, 2024?"),
              (std::set<std::string>{"swap", "file", "2024"}));
    EXPECT_EQ(AskRetriever::tokens("is it ok?"), std::set<std::string>{});
    // Accented letters count as letters and do not split a word, and the capital is lowered.
    EXPECT_EQ(AskRetriever::tokens("Température élevée"), (std::set<std::string>{"température", "élevée"}));
}

TEST(AskRetrieverTest, OverlapIsSharedWordsOverTheSmallerSet) {
    using Set = std::set<std::string>;
    // An empty set gives 0 and no division by zero.
    EXPECT_DOUBLE_EQ(AskRetriever::overlap({}, Set{"disk"}), 0);
    // One shared word over the smaller set of two gives 1/2; the size of the larger set has no
    // effect.
    EXPECT_DOUBLE_EQ(AskRetriever::overlap(Set{"disk", "free"}, Set{"disk", "space", "headroom"}), 0.5);
    EXPECT_DOUBLE_EQ(AskRetriever::overlap(Set{"disk"}, Set{"disk", "space", "headroom"}), 1);
    EXPECT_DOUBLE_EQ(AskRetriever::overlap(Set{"fan"}, Set{"disk"}), 0);
}

TEST(AskRetrieverTest, WithoutAnEmbeddingKeywordsCountInFullWithTheAttentionBonus) {
    // The source of readings is left empty because scored() and score() are given their list.
    AskRetriever retriever({}, [] { return nullptr; });
    const std::vector<AskReading> list{titled("a", "Swap in use", "Steady"),
                                       titled("b", "Swap growth", "Still growing", AskTone::attention),
                                       titled("c", "Fan", "Moving air")};
    // The scores come back in the order of the list; only score(), further down, sorts them.
    const auto scores = retriever.scored(list, "swap memory");
    ASSERT_EQ(scores.size(), 3u);
    // "swap" of {"swap", "memory"} against readings of several keywords.
    EXPECT_DOUBLE_EQ(scores[0].score, 0.5);
    // The same overlap as the first reading, plus 0.18 for attention, which is enough to put it
    // first.
    EXPECT_DOUBLE_EQ(scores[1].score, 0.5 + 0.18);
    EXPECT_DOUBLE_EQ(scores[2].score, 0);
    EXPECT_EQ(readingIds(retriever.score(list, "swap memory", 6)), (std::vector<std::string>{"b", "a", "c"}));
}

TEST(AskRetrieverTest, WithAnEmbeddingMeaningWeighsMoreAndBadDistancesFallBackToKeywords) {
    // One distance for each path: near, beyond 1, and not a number.
    auto embedding = std::make_shared<FakeEmbedding>(std::map<std::string, double>{
        {"fan", 0.2}, {"swap", 1.2}, {"chip", std::numeric_limits<double>::quiet_NaN()}});
    AskRetriever retriever({}, [embedding] { return embedding; });
    const std::vector<AskReading> list{titled("fan", "Fan", "Moving air"), titled("swap", "Swap", "Steady swap"),
                                       titled("chip", "Chip", "Swap cores")};
    const auto scores = retriever.scored(list, "swap?");
    // No keyword is shared, so the score is closeness alone: 1 - 0.2 = 0.8, at its weight of 0.65.
    EXPECT_NEAR(scores[0].score, 0.8 * 0.65, 1e-12);
    // No meaning past a distance of 1: only the keywords at their weight.
    EXPECT_NEAR(scores[1].score, 1 * 0.35, 1e-12);
    // Not a number: keywords alone, at full weight.
    EXPECT_NEAR(scores[2].score, 1, 1e-12);
}

TEST(AskRetrieverTest, BelowTheCutOffTheListComesAttentionFirst) {
    AskRetriever retriever({}, [] { return nullptr; });
    const std::vector<AskReading> calm{titled("a", "Fan", "Moving air"), titled("b", "Chip", "Cores")};
    // The question has no keywords left, so both readings score 0 and keep their order.
    EXPECT_EQ(readingIds(retriever.score(calm, "is it ok?", 6)), (std::vector<std::string>{"a", "b"}));
    const std::vector<AskReading> withAttention{titled("a", "Fan", "Moving air"),
                                                titled("b", "Chip", "Cores", AskTone::attention)};
    EXPECT_EQ(readingIds(retriever.score(withAttention, "is it ok?", 6)), (std::vector<std::string>{"b", "a"}));

    // Just over the cut-off ranks; just under falls back to list order.
    auto at = std::make_shared<FakeEmbedding>(std::map<std::string, double>{{"chip", 1 - 0.1201 / 0.65}});
    AskRetriever atCutOff({}, [at] { return at; });
    EXPECT_EQ(readingIds(atCutOff.score(calm, "nothing shared", 6)), (std::vector<std::string>{"b", "a"}));
    auto under = std::make_shared<FakeEmbedding>(std::map<std::string, double>{{"chip", 1 - 0.1199 / 0.65}});
    AskRetriever underCutOff({}, [under] { return under; });
    EXPECT_EQ(readingIds(underCutOff.score(calm, "nothing shared", 6)), (std::vector<std::string>{"a", "b"}));
}

TEST(AskRetrieverTest, RetrieveCutsRecordsOnceAndReportsDomains) {
    // Two readings share the memory domain, which the report below has to name once.
    std::vector<AskReading> current{reading("m", AskDomain::memory, "1"), reading("s", AskDomain::storage, "2"),
                                    reading("m2", AskDomain::memory, "3"), reading("p", AskDomain::power, "4")};
    // Counts how often the embedding is asked for. It stays at 1 over several retrievals, although
    // the answer was null.
    int lookups = 0;
    AskRetriever retriever([&] { return current; }, [&] {
        ++lookups;
        return std::shared_ptr<const SentenceEmbedding>();
    });
    std::vector<std::vector<AskDomain>> served;
    retriever.setOnServe([&](const std::vector<AskDomain>& domains) { served.push_back(domains); });

    EXPECT_EQ(retriever.retrieve("anything", 6).size(), 4u);
    EXPECT_EQ(served.back(), (std::vector{AskDomain::memory, AskDomain::storage, AskDomain::power}));
    // A limit of 0 serves nothing, yet it is still reported, with an empty list of domains.
    EXPECT_EQ(retriever.retrieve("anything", 0).size(), 0u);
    EXPECT_TRUE(served.back().empty());
    EXPECT_EQ(served.size(), 2u);

    retriever.retrieve("anything", 6);
    // Still four after two full retrievals: a reading handed out again unchanged is not recorded
    // twice.
    EXPECT_EQ(retriever.offered().size(), 4u);
    // The id stays the same but the value changes, which makes it a new reading for the record and
    // brings the count to five.
    current[0].value = "9";
    retriever.retrieve("anything", 1);
    ASSERT_EQ(retriever.offered().size(), 5u);
    EXPECT_EQ(retriever.offered().back().value, "9");
    EXPECT_EQ(lookups, 1);

    current.clear();
    EXPECT_TRUE(retriever.retrieve("anything", 6).empty());
    // Still four after a fifth retrieval: with no readings at all, nothing is reported, unlike
    // with a limit of 0.
    EXPECT_EQ(served.size(), 4u);
    retriever.clearOffered();
    EXPECT_TRUE(retriever.offered().empty());
}

}  // namespace
}  // namespace askRetrieverTest
}  // namespace vantry
