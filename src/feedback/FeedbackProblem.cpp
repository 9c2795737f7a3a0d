#include "feedback/FeedbackProblem.h"

#include "base/CountWording.h"
#include "base/TextCase.h"
#include "feedback/FeedbackText.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace vantry {

namespace {

// Any white space or line break, by Unicode's own property.
bool holdsWhiteSpace(const std::string& text) {
    std::int32_t at = 0;
    const auto length = static_cast<std::int32_t>(text.size());
    while (at < length) {
        UChar32 c;
        U8_NEXT(text.data(), at, length, c);
        if (c < 0) continue;
        if (u_isUWhiteSpace(c)) return true;
    }
    return false;
}

}  // namespace

std::optional<FeedbackProblem> FeedbackProblem::check(const std::string& message, const std::string& replyTo) {
    const std::string trimmed = trimmedFeedbackText(message);
    if (trimmed.empty()) return FeedbackProblem{Kind::emptyMessage};
    const std::size_t count = characterCount(trimmed);
    if (count > kMessageLimit) {
        return FeedbackProblem{Kind::messageTooLong, static_cast<std::int64_t>(count - kMessageLimit)};
    }
    const std::string address = trimmedFeedbackText(replyTo);
    if (!address.empty() && !isAddress(address)) return FeedbackProblem{Kind::replyToNotAnAddress};
    return std::nullopt;
}

bool FeedbackProblem::isAddress(const std::string& text) {
    if (characterCount(text) > 254) return false;
    if (holdsWhiteSpace(text)) return false;
    const std::size_t at = text.find('@');
    if (at == std::string::npos || text.find('@', at + 1) != std::string::npos) return false;
    const std::string local = text.substr(0, at);
    const std::string domain = text.substr(at + 1);
    if (local.empty() || domain.empty()) return false;
    if (domain.find('.') == std::string::npos) return false;
    return domain.front() != '.' && domain.back() != '.';
}

std::string FeedbackProblem::text() const {
    switch (kind) {
        case Kind::messageTooLong: return formatCountMessage(
                "{count, plural, one {Message is # character too long.} other {Message is # characters too long.}}", over);
        case Kind::emptyMessage: return "Enter a message.";
        case Kind::replyToNotAnAddress: break;
    }
    return "Enter a valid email address.";
}

}  // namespace vantry
