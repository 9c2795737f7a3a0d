/*
 * Gives AskRetriever's default lookup a null embedding, leaving keyword scoring.
 */
#include "ask/SentenceEmbedding.h"

namespace vantry {

std::shared_ptr<const SentenceEmbedding> systemSentenceEmbedding() { return nullptr; }

}  // namespace vantry
