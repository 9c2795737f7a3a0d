#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vantry {

// Why a draft may not be sent.
struct FeedbackProblem {
    enum class Kind { messageTooLong, emptyMessage, replyToNotAnAddress };

    Kind kind;
    std::int64_t over = 0;  // characters beyond the limit, for messageTooLong

    static constexpr std::size_t kMessageLimit = 4000;

    // The draft rule, first match wins: an empty trimmed message, one of more
    // than 4000 characters (grapheme clusters), then a non-empty reply-to that
    // is not an address. None when the draft may go.
    static std::optional<FeedbackProblem> check(const std::string& message, const std::string& replyTo);
    // One "@" with text on both sides, a dot inside the domain but not at
    // either end, no white space, at most 254 characters.
    static bool isAddress(const std::string& text);

    // The sentence of the sheet's correction notice.
    std::string text() const;

    friend bool operator==(const FeedbackProblem& a, const FeedbackProblem& b) {
        return a.kind == b.kind && (a.kind != Kind::messageTooLong || a.over == b.over);
    }
};

}  // namespace vantry
