/*
 * Ranks the current readings against a question and keeps a record of what it handed out. retrieve
 * fetches the readings, score orders them, and scored computes each number from word overlap and,
 * when an embedding exists, distance in meaning. The offered list grows over successive retrieve
 * calls until clearOffered, so whoever starts a new question has to clear it first. The embedding
 * is cached on first use, which makes even the scoring calls change the object.
 */
#include "ask/AskRetriever.h"

#include "ask/AskReadings.h"
#include "base/TextCase.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace vantry {

namespace {

const std::unordered_set<std::string>& stopWords() {
    static const std::unordered_set<std::string> words{
        "the", "and", "for", "are", "how", "what", "why", "any", "does", "did", "you", "your",
        "mac", "have", "has", "with", "this", "that", "its", "was", "were", "can", "there"};
    return words;
}

}  // namespace

AskRetriever::AskRetriever(Readings readings, SentenceEmbeddingLookup lookup)
    : readings_(std::move(readings)), lookup_(std::move(lookup)) {}

const SentenceEmbedding* AskRetriever::embedding() {
    // The outer optional records that the lookup ran, the inner pointer whether it found anything.
    // A null result is kept too, so the lookup is not repeated for each question.
    if (!embedding_) embedding_ = lookup_ ? lookup_() : nullptr;
    return embedding_->get();
}

std::set<std::string> AskRetriever::tokens(const std::string& text) {
    std::set<std::string> found;
    for (std::string& word : splitIntoWords(lowercased(text))) {
        if (characterCount(word) >= 3 && !stopWords().contains(word)) found.insert(std::move(word));
    }
    return found;
}

double AskRetriever::overlap(const std::set<std::string>& question, const std::set<std::string>& reading) {
    if (question.empty() || reading.empty()) return 0;
    const std::size_t shared = static_cast<std::size_t>(
        std::count_if(question.begin(), question.end(), [&](const std::string& word) { return reading.contains(word); }));
    if (shared == 0) return 0;
    // {disk, space, left} against {disk, space, free, volume} shares 2 words over the smaller size
    // 3, about 0.67. The early returns for empty sets keep the divisor above zero.
    return static_cast<double>(shared) / static_cast<double>(std::min(question.size(), reading.size()));
}

std::vector<AskScoredReading> AskRetriever::scored(const std::vector<AskReading>& readings,
                                                   const std::string& question) {
    const std::set<std::string> q = tokens(question);
    const SentenceEmbedding* meaning = embedding();
    const std::string loweredQuestion = meaning ? lowercased(question) : std::string();
    std::vector<AskScoredReading> scores;
    scores.reserve(readings.size());
    for (const AskReading& reading : readings) {
        const std::string text = reading.title + " " + reading.detail + " " + retrievalPhrase(reading.domain);
        double semantic = 0;
        bool semanticallyScored = false;
        if (meaning) {
            const double d = meaning->distance(loweredQuestion, lowercased(text));
            if (std::isfinite(d)) {
                // Distances above 1 count as 0 instead of lowering the score. A distance of 0.4
                // with keyword overlap 0.5 gives 0.6 * 0.65 + 0.5 * 0.35 = 0.565, or 0.745 with
                // the attention bonus.
                semantic = std::max(1 - d, 0.0) * kSemanticWeight;
                semanticallyScored = true;
            }
        }
        const double keywords = overlap(q, tokens(text));
        // A reading the embedding cannot place uses its keyword overlap at full weight, since
        // scaling it by 0.35 would rank it low for lack of a distance.
        double combined = semanticallyScored ? semantic + keywords * kKeywordWeight : keywords;
        if (reading.tone == AskTone::attention) combined += kAttentionBonus;
        scores.push_back({reading, combined});
    }
    return scores;
}

std::vector<AskReading> AskRetriever::score(const std::vector<AskReading>& readings, const std::string& question,
                                            std::size_t limit) {
    std::vector<AskScoredReading> scores = scored(readings, question);
    double best = -1;
    for (const AskScoredReading& entry : scores) best = std::max(best, entry.score);
    // Only the best score is held against the cut-off; once it passes, weaker readings may still
    // fill the list up to limit. The attention bonus alone, 0.18, is enough to pass.
    if (scores.empty() || !(best >= kCutOff)) return AskReadings::attentionFirst(readings, limit);
    // Stable, so readings with equal scores keep their list order and the result is repeatable.
    std::stable_sort(scores.begin(), scores.end(),
                     [](const AskScoredReading& a, const AskScoredReading& b) { return a.score > b.score; });
    std::vector<AskReading> ranked;
    for (std::size_t index = 0; index < std::min(limit, scores.size()); ++index) ranked.push_back(scores[index].reading);
    return ranked;
}

std::vector<AskReading> AskRetriever::retrieve(const std::string& question, std::size_t limit) {
    const std::vector<AskReading> all = readings_ ? readings_() : std::vector<AskReading>{};
    if (all.empty()) return {};
    const bool semantic = embedding() != nullptr;
    std::vector<AskReading> ranked = score(all, question, limit);
    log_.notice("retrieved {} of {}, semantic {}", ranked.size(), all.size(), semantic);
    std::vector<AskDomain> domains;
    for (const AskReading& reading : ranked) {
        // Whole readings are compared, not ids, and the order of first serving is kept;
        // AskResolution::cited takes the first match for an id.
        if (std::find(offered_.begin(), offered_.end(), reading) == offered_.end()) offered_.push_back(reading);
        if (std::find(domains.begin(), domains.end(), reading.domain) == domains.end()) domains.push_back(reading.domain);
    }
    if (onServe_) onServe_(domains);
    return ranked;
}

}  // namespace vantry
