#include "ui/EmphasisMarkup.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <array>
#include <cstdint>

namespace vantry {

namespace {

struct CodePoint {
    UChar32 value;
    std::size_t begin;  // byte offsets
    std::size_t end;
};

std::optional<std::vector<CodePoint>> decode(std::string_view text) {
    std::vector<CodePoint> points;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t index = 0;
    while (index < length) {
        const std::int32_t begin = index;
        UChar32 value;
        U8_NEXT(bytes, index, length, value);
        if (value < 0) return std::nullopt;
        points.push_back({value, static_cast<std::size_t>(begin), static_cast<std::size_t>(index)});
    }
    return points;
}

bool isAsciiPunctuation(UChar32 c) {
    return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
}

// The start and end of the text count as whitespace.
bool isWhitespace(std::optional<UChar32> c) {
    if (!c) return true;
    return *c == '\t' || *c == '\n' || *c == '\f' || *c == '\r' || u_charType(*c) == U_SPACE_SEPARATOR;
}

bool isPunctuation(std::optional<UChar32> c) {
    if (!c) return false;
    if (isAsciiPunctuation(*c)) return true;
    switch (u_charType(*c)) {
        case U_CONNECTOR_PUNCTUATION:
        case U_DASH_PUNCTUATION:
        case U_START_PUNCTUATION:
        case U_END_PUNCTUATION:
        case U_INITIAL_PUNCTUATION:
        case U_FINAL_PUNCTUATION:
        case U_OTHER_PUNCTUATION: return true;
        default: return false;
    }
}

struct Node {
    std::string text;  // literal text; for a delimiter run, filled in at the end
    bool delimiter = false;
    char marker = 0;
    int count = 0;     // delimiter characters not yet used
    int original = 0;  // the run's length as written
    bool canOpen = false;
    bool canClose = false;
    bool active = false;  // still on the delimiter stack
    int emphasis = 0;     // how many emphasis spans hold this node
    int strong = 0;
};

class Reader {
public:
    Reader(std::string_view text, std::vector<CodePoint> points) : text_(text), points_(std::move(points)) {}

    std::vector<MarkupSpan> read() {
        scan();
        processEmphasis();
        return spans();
    }

private:
    std::optional<UChar32> at(std::size_t index) const {
        if (index >= points_.size()) return std::nullopt;
        return points_[index].value;
    }

    void appendText(std::string_view text) {
        if (nodes_.empty() || nodes_.back().delimiter) nodes_.push_back(Node{});
        nodes_.back().text += text;
    }

    std::string_view bytes(std::size_t from, std::size_t to) const {
        const std::size_t begin = from < points_.size() ? points_[from].begin : text_.size();
        const std::size_t end = to < points_.size() ? points_[to].begin : text_.size();
        return text_.substr(begin, end - begin);
    }

    std::size_t runEnd(std::size_t index, UChar32 c) const {
        while (index < points_.size() && points_[index].value == c) ++index;
        return index;
    }

    void scan() {
        std::size_t i = 0;
        while (i < points_.size()) {
            const UChar32 c = points_[i].value;
            if (c == '\\' && i + 1 < points_.size() && isAsciiPunctuation(points_[i + 1].value)) {
                appendText(bytes(i + 1, i + 2));
                i += 2;
            } else if (c == '`') {
                i = codeSpan(i);
            } else if (c == '*' || c == '_') {
                i = delimiterRun(i, static_cast<char>(c));
            } else {
                std::size_t end = i + 1;
                while (end < points_.size() && points_[end].value != '\\' && points_[end].value != '`' &&
                       points_[end].value != '*' && points_[end].value != '_') {
                    ++end;
                }
                appendText(bytes(i, end));
                i = end;
            }
        }
    }

    // A run of backticks opens a code span closed by the next run of the
    // same length; its content is literal. Without one the run is text.
    std::size_t codeSpan(std::size_t start) {
        const std::size_t openEnd = runEnd(start, '`');
        const std::size_t length = openEnd - start;
        for (std::size_t i = openEnd; i < points_.size();) {
            if (points_[i].value != '`') {
                ++i;
                continue;
            }
            const std::size_t closeEnd = runEnd(i, '`');
            if (closeEnd - i == length) {
                std::string content(bytes(openEnd, i));
                for (char& ch : content) {
                    if (ch == '\n' || ch == '\r') ch = ' ';
                }
                if (content.size() >= 2 && content.front() == ' ' && content.back() == ' ' &&
                    content.find_first_not_of(' ') != std::string::npos) {
                    content = content.substr(1, content.size() - 2);
                }
                appendText(content);
                return closeEnd;
            }
            i = closeEnd;
        }
        appendText(bytes(start, openEnd));
        return openEnd;
    }

    std::size_t delimiterRun(std::size_t start, char marker) {
        const std::size_t end = runEnd(start, static_cast<UChar32>(marker));
        const std::optional<UChar32> before = start == 0 ? std::nullopt : at(start - 1);
        const std::optional<UChar32> after = at(end);
        const bool leftFlanking =
            !isWhitespace(after) && (!isPunctuation(after) || isWhitespace(before) || isPunctuation(before));
        const bool rightFlanking =
            !isWhitespace(before) && (!isPunctuation(before) || isWhitespace(after) || isPunctuation(after));
        Node node;
        node.delimiter = true;
        node.marker = marker;
        node.count = node.original = static_cast<int>(end - start);
        if (marker == '*') {
            node.canOpen = leftFlanking;
            node.canClose = rightFlanking;
        } else {
            node.canOpen = leftFlanking && (!rightFlanking || isPunctuation(before));
            node.canClose = rightFlanking && (!leftFlanking || isPunctuation(after));
        }
        node.active = true;
        nodes_.push_back(node);
        return end;
    }

    static std::size_t bottomKey(const Node& closer) {
        return (closer.marker == '*' ? 0 : 6) + static_cast<std::size_t>(closer.original % 3) * 2 +
               (closer.canOpen ? 1 : 0);
    }

    // CommonMark's "process emphasis" over the whole delimiter stack.
    void processEmphasis() {
        std::array<long, 12> openersBottom;
        openersBottom.fill(-1);
        for (std::size_t current = 0; current < nodes_.size(); ++current) {
            Node& closer = nodes_[current];
            if (!closer.delimiter || !closer.active || !closer.canClose) continue;
            while (closer.active && closer.count > 0) {
                const std::size_t key = bottomKey(closer);
                long found = -1;
                for (long i = static_cast<long>(current) - 1; i > openersBottom[key]; --i) {
                    const Node& opener = nodes_[static_cast<std::size_t>(i)];
                    if (!opener.delimiter || !opener.active || !opener.canOpen || opener.marker != closer.marker) {
                        continue;
                    }
                    const bool either = opener.canClose || closer.canOpen;
                    const bool ruleOfThree = (opener.original + closer.original) % 3 == 0 &&
                                             !(opener.original % 3 == 0 && closer.original % 3 == 0);
                    if (either && ruleOfThree) continue;
                    found = i;
                    break;
                }
                if (found < 0) {
                    openersBottom[key] = static_cast<long>(current) - 1;
                    if (!closer.canOpen) closer.active = false;
                    break;
                }
                Node& opener = nodes_[static_cast<std::size_t>(found)];
                const bool strong = opener.count >= 2 && closer.count >= 2;
                for (std::size_t i = static_cast<std::size_t>(found) + 1; i < current; ++i) {
                    (strong ? nodes_[i].strong : nodes_[i].emphasis) += 1;
                    // Delimiters inside a match can no longer open or close.
                    if (nodes_[i].delimiter) nodes_[i].active = false;
                }
                opener.count -= strong ? 2 : 1;
                closer.count -= strong ? 2 : 1;
                if (opener.count == 0) opener.active = false;
                if (closer.count == 0) closer.active = false;
            }
        }
    }

    std::vector<MarkupSpan> spans() const {
        std::vector<MarkupSpan> result;
        for (const Node& node : nodes_) {
            std::string text = node.delimiter ? std::string(static_cast<std::size_t>(node.count), node.marker)
                                              : node.text;
            if (text.empty()) continue;
            const bool emphasized = node.emphasis > 0;
            const bool strong = node.strong > 0;
            if (!result.empty() && result.back().emphasized == emphasized && result.back().strong == strong) {
                result.back().text += text;
            } else {
                result.push_back({std::move(text), emphasized, strong});
            }
        }
        return result;
    }

    std::string_view text_;
    std::vector<CodePoint> points_;
    std::vector<Node> nodes_;
};

}  // namespace

std::optional<std::vector<MarkupSpan>> parseEmphasisMarkup(std::string_view text) {
    auto points = decode(text);
    if (!points) return std::nullopt;
    return Reader(text, std::move(*points)).read();
}

}  // namespace vantry
