#pragma once

#include "ask/AskReading.h"
#include "ask/SentenceEmbedding.h"
#include "platform/Log.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

struct AskScoredReading {
    AskReading reading;
    double score = 0;
    friend bool operator==(const AskScoredReading&, const AskScoredReading&) = default;
};

// Picks the readings that fit a question and remembers every reading it
// served (`offered`), the only evidence the answer check accepts. Ranks by
// meaning when a sentence embedding exists (0.65 of it, 0.35 keywords) and
// by keyword overlap alone otherwise; attention readings get 0.18 more. A
// best score under 0.12 falls back to the attention-first list. One thread.
class AskRetriever {
public:
    using Readings = std::function<std::vector<AskReading>()>;

    AskRetriever(Readings readings, SentenceEmbeddingLookup lookup = systemSentenceEmbedding);

    // At most `limit` readings for the question; records them in `offered`
    // and tells `onServe` their domains (also when none were served).
    std::vector<AskReading> retrieve(const std::string& question, std::size_t limit);

    // The ranking step alone.
    std::vector<AskReading> score(const std::vector<AskReading>& readings, const std::string& question,
                                  std::size_t limit);

    // The scores behind a ranking, in list order.
    std::vector<AskScoredReading> scored(const std::vector<AskReading>& readings, const std::string& question);

    // Lower-cased pieces of letters and digits, at least 3 characters, no stop words.
    static std::set<std::string> tokens(const std::string& text);
    // Shared words over the smaller set's size; 0 when either is empty.
    static double overlap(const std::set<std::string>& question, const std::set<std::string>& reading);

    // Looked up on first use and kept, present or not.
    const SentenceEmbedding* embedding();

    const std::vector<AskReading>& offered() const { return offered_; }
    void clearOffered() { offered_.clear(); }
    void setOnServe(std::function<void(const std::vector<AskDomain>&)> onServe) { onServe_ = std::move(onServe); }

    static constexpr double kSemanticWeight = 0.65;
    static constexpr double kKeywordWeight = 0.35;
    static constexpr double kAttentionBonus = 0.18;
    static constexpr double kCutOff = 0.12;

private:
    Readings readings_;
    SentenceEmbeddingLookup lookup_;
    std::optional<std::shared_ptr<const SentenceEmbedding>> embedding_;
    std::vector<AskReading> offered_;
    std::function<void(const std::vector<AskDomain>&)> onServe_;
    Log log_{"com.dunmarrow.vantry", "ask"};
};

}  // namespace vantry
