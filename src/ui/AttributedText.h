#pragma once

#include "ui/Color.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// A short text with a foreground colour over parts of it: what a card
// sentence is drawn from. Ranges are byte offsets into the UTF-8 text; a
// later colour over a range replaces what was there.
class AttributedText {
public:
    struct Run {
        std::string text;
        std::optional<Color> foreground;  // none: the drawing view's own ink
        friend bool operator==(const Run&, const Run&) = default;
    };

    AttributedText() = default;
    explicit AttributedText(std::string text) : text_(std::move(text)) {}

    const std::string& text() const { return text_; }

    void setForeground(const Color& color) { setForeground(0, text_.size(), color); }
    void setForeground(std::size_t begin, std::size_t end, const Color& color);

    std::optional<Color> foregroundAt(std::size_t offset) const;

    // The text cut into stretches of one colour, in order.
    std::vector<Run> runs() const;

    // The bytes [begin, end) with their colours.
    AttributedText slice(std::size_t begin, std::size_t end) const;

    friend bool operator==(const AttributedText&, const AttributedText&) = default;

private:
    struct Span {
        std::size_t begin;
        std::size_t end;
        Color color;
        friend bool operator==(const Span&, const Span&) = default;
    };

    std::string text_;
    std::vector<Span> spans_;  // sorted, not overlapping, neighbours of one colour merged
};

}  // namespace vantry
