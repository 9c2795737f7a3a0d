#include "base/TextCase.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>

namespace vantry {

namespace {

enum class Case { lower, upper, composed };

void appendCasedRun(std::string& out, std::string_view run, Case to) {
    if (run.empty()) return;
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(run.data(), static_cast<int32_t>(run.size())));
    if (to == Case::lower) {
        text.toLower(icu::Locale::getRoot());
    } else if (to == Case::upper) {
        text.toUpper(icu::Locale::getRoot());
    } else {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* form = icu::Normalizer2::getNFCInstance(status);
        if (U_SUCCESS(status)) {
            icu::UnicodeString normal = form->normalize(text, status);
            if (U_SUCCESS(status)) text = normal;
        }
    }
    text.toUTF8String(out);
}

std::string cased(std::string_view text, Case to) {
    bool ascii = true;
    for (unsigned char c : text) {
        if (c >= 0x80) {
            ascii = false;
            break;
        }
    }
    std::string out;
    out.reserve(text.size());
    if (ascii) {
        for (char c : text) {
            if (to == Case::lower) {
                out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
            } else {
                out.push_back(to == Case::upper && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
            }
        }
        return out;
    }
    // Lower-case each run of valid UTF-8 and copy stray bytes through.
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    int32_t runStart = 0;
    int32_t index = 0;
    while (index < length) {
        int32_t start = index;
        UChar32 codePoint = 0;
        U8_NEXT(bytes, index, length, codePoint);
        if (codePoint < 0) {
            appendCasedRun(out, text.substr(runStart, start - runStart), to);
            out.append(text.substr(start, index - start));
            runStart = index;
        }
    }
    appendCasedRun(out, text.substr(runStart, length - runStart), to);
    return out;
}

}  // namespace

std::string lowercased(std::string_view text) {
    return cased(text, Case::lower);
}

std::string uppercased(std::string_view text) {
    return cased(text, Case::upper);
}

std::string composed(std::string_view text) {
    return cased(text, Case::composed);
}

std::vector<std::string> splitIntoWords(std::string_view text) {
    std::vector<std::string> words;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    int32_t wordStart = -1;
    int32_t index = 0;
    auto close = [&](int32_t end) {
        if (wordStart >= 0 && end > wordStart) words.emplace_back(text.substr(wordStart, end - wordStart));
        wordStart = -1;
    };
    while (index < length) {
        const int32_t start = index;
        UChar32 codePoint = 0;
        U8_NEXT(bytes, index, length, codePoint);
        const bool wordCharacter = codePoint >= 0 && (U_GET_GC_MASK(codePoint) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
        if (wordCharacter) {
            if (wordStart < 0) wordStart = start;
        } else {
            close(start);
        }
    }
    close(length);
    return words;
}

std::size_t characterCount(std::string_view text) {
    // Plain ASCII needs no break rules but one: CR LF is a single character.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::size_t count = text.size();
        for (std::size_t i = 1; i < text.size(); ++i)
            if (text[i - 1] == '\r' && text[i] == '\n') --count;
        return count;
    }
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !characters) return static_cast<std::size_t>(unicode.countChar32());
    characters->setText(unicode);
    std::size_t count = 0;
    characters->first();
    while (characters->next() != icu::BreakIterator::DONE) ++count;
    return count;
}

std::vector<std::string> nonEmptyLines(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::string_view trimmedHorizontally(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    int32_t start = 0;
    while (start < length) {
        int32_t next = start;
        UChar32 c = 0;
        U8_NEXT(bytes, next, length, c);
        if (c < 0 || !u_isblank(c)) break;
        start = next;
    }
    int32_t end = length;
    while (end > start) {
        int32_t previous = end;
        UChar32 c = 0;
        U8_PREV(bytes, 0, previous, c);
        if (c < 0 || !u_isblank(c)) break;
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

}  // namespace vantry
