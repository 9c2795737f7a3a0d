#pragma once

#include "ask/AskDomain.h"
#include "ask/AskReplyKind.h"

#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// One finished turn as the model's memory keeps it.
struct AskExchange {
    std::string asked;
    std::string replied;
    AskReplyKind kind = AskReplyKind::measured;
    std::vector<AskDomain> read;  // distinct domains of the evidence, first appearance first
    friend bool operator==(const AskExchange&, const AskExchange&) = default;
};

// The memory of the current chat, oldest first.
struct AskConversation {
    std::vector<AskExchange> exchanges;

    // The last `count` exchanges (all when fewer), oldest first.
    std::vector<AskExchange> recent(std::size_t count = 3) const;

    // The trimmed text up to and including its first ".", "!" or "?"; all of
    // it without one.
    static std::string firstSentence(std::string_view text);

    friend bool operator==(const AskConversation&, const AskConversation&) = default;
};

}  // namespace vantry
