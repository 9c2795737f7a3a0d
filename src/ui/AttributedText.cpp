#include "ui/AttributedText.h"

#include <algorithm>

namespace vantry {

void AttributedText::setForeground(std::size_t begin, std::size_t end, const Color& color) {
    end = std::min(end, text_.size());
    if (begin >= end) return;
    std::vector<Span> kept;
    for (const Span& span : spans_) {
        if (span.end <= begin || span.begin >= end) {
            kept.push_back(span);
            continue;
        }
        if (span.begin < begin) kept.push_back({span.begin, begin, span.color});
        if (span.end > end) kept.push_back({end, span.end, span.color});
    }
    kept.push_back({begin, end, color});
    std::sort(kept.begin(), kept.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
    spans_.clear();
    for (const Span& span : kept) {
        if (!spans_.empty() && spans_.back().end == span.begin && spans_.back().color == span.color) {
            spans_.back().end = span.end;
        } else {
            spans_.push_back(span);
        }
    }
}

std::optional<Color> AttributedText::foregroundAt(std::size_t offset) const {
    for (const Span& span : spans_) {
        if (offset >= span.begin && offset < span.end) return span.color;
    }
    return std::nullopt;
}

std::vector<AttributedText::Run> AttributedText::runs() const {
    std::vector<Run> result;
    std::size_t at = 0;
    for (const Span& span : spans_) {
        if (span.begin > at) result.push_back({text_.substr(at, span.begin - at), std::nullopt});
        result.push_back({text_.substr(span.begin, span.end - span.begin), span.color});
        at = span.end;
    }
    if (at < text_.size()) result.push_back({text_.substr(at), std::nullopt});
    return result;
}

AttributedText AttributedText::slice(std::size_t begin, std::size_t end) const {
    end = std::min(end, text_.size());
    begin = std::min(begin, end);
    AttributedText piece(text_.substr(begin, end - begin));
    for (const Span& span : spans_) {
        const std::size_t from = std::max(span.begin, begin);
        const std::size_t to = std::min(span.end, end);
        if (from < to) piece.spans_.push_back({from - begin, to - begin, span.color});
    }
    return piece;
}

}  // namespace vantry
