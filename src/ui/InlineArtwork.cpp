#include "ui/InlineArtwork.h"

#include "ui/EmphasisMarkup.h"

namespace vantry::InlineArtwork {

namespace {

struct Parsed {
    AttributedText text;
    std::vector<std::pair<std::size_t, std::size_t>> marked;
};

std::optional<Parsed> parse(std::string_view text) {
    auto spans = parseEmphasisMarkup(text);
    if (!spans) return std::nullopt;
    Parsed parsed;
    std::string plain;
    for (const auto& span : *spans) {
        if (span.emphasized || span.strong) parsed.marked.emplace_back(plain.size(), plain.size() + span.text.size());
        plain += span.text;
    }
    parsed.text = AttributedText(std::move(plain));
    return parsed;
}

// What is left of unreadable markup: the text without its asterisks.
AttributedText withoutMarks(std::string_view text) {
    std::string plain(text);
    for (std::string_view mark : {"**", "*"}) {
        for (auto at = plain.find(mark); at != std::string::npos; at = plain.find(mark, at)) {
            plain.erase(at, mark.size());
        }
    }
    return AttributedText(std::move(plain));
}

}  // namespace

AttributedText inkedMarkdown(std::string_view text, const Color& dim, const Color& full) {
    auto parsed = parse(text);
    if (!parsed) {
        AttributedText plain = withoutMarks(text);
        plain.setForeground(full);
        return plain;
    }
    if (parsed->marked.empty()) {
        parsed->text.setForeground(full);
        return std::move(parsed->text);
    }
    parsed->text.setForeground(dim);
    for (const auto& [begin, end] : parsed->marked) parsed->text.setForeground(begin, end, full);
    return std::move(parsed->text);
}

AttributedText inkedText(std::string_view text, const std::vector<std::string>& words, const Color& dim,
                         const Color& full) {
    if (words.empty()) return inkedMarkdown(text, dim, full);
    AttributedText inked;
    if (auto parsed = parse(text)) {
        inked = std::move(parsed->text);
        inked.setForeground(dim);
        for (const auto& [begin, end] : parsed->marked) inked.setForeground(begin, end, full);
    } else {
        inked = withoutMarks(text);
        inked.setForeground(dim);
    }
    const std::string& plain = inked.text();
    for (const auto& word : words) {
        if (word.empty()) continue;
        for (auto at = plain.find(word); at != std::string::npos; at = plain.find(word, at)) {
            inked.setForeground(at, at + word.size(), full);
            at += word.size();
            if (at >= plain.size()) break;
        }
    }
    return inked;
}

std::vector<AttributedText> split(const AttributedText& text, std::string_view separator) {
    std::vector<AttributedText> pieces;
    const std::string& plain = text.text();
    std::size_t start = 0;
    if (!separator.empty()) {
        for (auto at = plain.find(separator); at != std::string::npos; at = plain.find(separator, start)) {
            pieces.push_back(text.slice(start, at));
            start = at + separator.size();
        }
    }
    pieces.push_back(text.slice(start, plain.size()));
    return pieces;
}

}  // namespace vantry::InlineArtwork
