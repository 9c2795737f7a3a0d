/*
 * Matches a trimmed word against the raw names, ignoring case; the matching index becomes the enum
 * value, so names and enumerators must share one order.
 */
#include "ask/AskReplyKind.h"

#include "ask/AskText.h"

namespace vantry {

std::optional<AskReplyKind> parseAskReplyKind(std::string_view text) {
    const std::string word = askTrimmed(text);
    for (std::size_t index = 0; index < RawNames<AskReplyKind>::names.size(); ++index) {
        if (equalIgnoringCase(word, RawNames<AskReplyKind>::names[index])) return static_cast<AskReplyKind>(index);
    }
    return std::nullopt;
}

}  // namespace vantry
