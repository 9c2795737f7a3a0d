#include "ask/AskConversation.h"

#include "ask/AskText.h"

namespace vantry {

std::vector<AskExchange> AskConversation::recent(std::size_t count) const {
    const std::size_t from = exchanges.size() > count ? exchanges.size() - count : 0;
    return {exchanges.begin() + static_cast<std::ptrdiff_t>(from), exchanges.end()};
}

std::string AskConversation::firstSentence(std::string_view text) {
    std::string trimmedText = askTrimmed(text);
    const auto mark = trimmedText.find_first_of(".!?");
    if (mark != std::string::npos) trimmedText.resize(mark + 1);
    return trimmedText;
}

}  // namespace vantry
