#pragma once

#include <functional>
#include <memory>
#include <string>

namespace vantry {

// The distance in meaning between two short English texts: 0 for the same
// meaning, larger the further apart (up to 2); may be infinite or not a
// number for a text it cannot place. Linux has no such facility: the lookup
// answers none and retrieval ranks by keywords alone.
class SentenceEmbedding {
public:
    virtual ~SentenceEmbedding() = default;
    virtual double distance(const std::string& a, const std::string& b) const = 0;
};

using SentenceEmbeddingLookup = std::function<std::shared_ptr<const SentenceEmbedding>()>;

// The system's English sentence embedding: none here.
std::shared_ptr<const SentenceEmbedding> systemSentenceEmbedding();

}  // namespace vantry
