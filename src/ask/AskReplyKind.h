#pragma once

#include "base/RawEnum.h"

#include <optional>
#include <string_view>

namespace vantry {

// What kind of reply a question needs.
enum class AskReplyKind { measured, conversation, capability, outOfScope };

template <>
struct RawNames<AskReplyKind> {
    static constexpr std::array names{"measured", "conversation", "capability", "outOfScope"};
};

// A raw value with white space and line breaks around it, in any letter
// case; any other word gives nothing.
std::optional<AskReplyKind> parseAskReplyKind(std::string_view text);

}  // namespace vantry
