#include "quicktools/LeanText.h"

#include "base/TextCase.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <array>

namespace vantry {

namespace {

constexpr std::array<std::string_view, 16> kDirectiveWords{
    "include", "import", "define", "if",    "ifdef", "ifndef", "endif", "else",
    "elif",    "pragma", "error",  "warning", "undef", "line",  "region", "endregion"};

// The horizontal blanks at both ends; plain ASCII lines skip the decoding.
std::string_view trimBlanks(std::string_view line) {
    std::size_t start = 0;
    std::size_t end = line.size();
    while (start < end && (line[start] == ' ' || line[start] == '\t')) ++start;
    while (end > start && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
    line = line.substr(start, end - start);
    if (line.empty()) return line;
    const auto first = static_cast<unsigned char>(line.front());
    const auto last = static_cast<unsigned char>(line.back());
    if (first < 0x80 && last < 0x80) return line;
    return trimmedHorizontally(line);
}

bool dropped(std::string_view trimmed, bool& inBlock) {
    if (inBlock) {
        if (trimmed.find("*/") != std::string_view::npos) inBlock = false;
        return true;
    }
    if (trimmed.empty() || trimmed.starts_with("//")) return true;
    if (trimmed.starts_with("<!--") && trimmed.ends_with("-->")) return true;
    if (trimmed.starts_with("/*")) {
        if (trimmed.find("*/") == std::string_view::npos) inBlock = true;
        return true;
    }
    return trimmed.starts_with('#') && !isKeptHashLine(trimmed);
}

}  // namespace

bool isKeptHashLine(std::string_view trimmedLine) {
    if (trimmedLine.starts_with("#!")) return true;
    if (!trimmedLine.starts_with('#')) return false;
    std::size_t at = 1;
    while (at < trimmedLine.size() && trimmedLine[at] == ' ') ++at;
    std::string word;
    const auto* bytes = reinterpret_cast<const uint8_t*>(trimmedLine.data());
    const auto length = static_cast<int32_t>(trimmedLine.size());
    auto offset = static_cast<int32_t>(at);
    while (offset < length) {
        int32_t next = offset;
        UChar32 c = 0;
        U8_NEXT(bytes, next, length, c);
        if (c < 0 || !u_isalpha(c)) break;
        // No directive word is longer than "endregion"; a longer run cannot match.
        if (word.size() > 9) return false;
        const UChar32 lower = u_tolower(c);
        if (lower >= 0x80) return false;
        word += static_cast<char>(lower);
        offset = next;
    }
    if (word.empty()) return false;
    for (std::string_view directive : kDirectiveWords) {
        if (word == directive) return true;
    }
    return false;
}

LeanText leanText(std::string_view text) {
    LeanText result;
    result.text.reserve(text.size());
    bool inBlock = false;
    bool first = true;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!dropped(trimBlanks(line), inBlock)) {
            std::size_t keep = line.size();
            while (keep > 0 && (line[keep - 1] == ' ' || line[keep - 1] == '\t')) --keep;
            if (!first) result.text += '\n';
            result.text.append(line.substr(0, keep));
            first = false;
        }
        start = end + 1;
    }
    result.before = characterCount(text);
    result.after = characterCount(result.text);
    return result;
}

}  // namespace vantry
