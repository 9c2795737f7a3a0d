/*
 * Takes the first word of the account's full name and accepts it only if it reads as a plain run
 * of letters. The text is trimmed and cut by code point, then checked by grapheme cluster, so
 * letters outside ASCII and accents stored as separate marks are handled.
 */
#include "disk/OwnerFirstName.h"

#include "platform/AccountName.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>

namespace vantry {

namespace {

bool isLineBreak(UChar32 c) { return c == '\n' || c == '\r' || c == 0x85 || c == 0x2028 || c == 0x2029; }

}  // namespace

std::optional<std::string> firstNameOf(std::string_view fullName) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(fullName.data(), static_cast<int32_t>(fullName.size())));
    // Trim white space and line breaks at both ends.
    int32_t start = 0;
    int32_t end = text.length();
    while (start < end && u_isUWhiteSpace(text.char32At(start))) start = text.moveIndex32(start, 1);
    while (end > start && u_isUWhiteSpace(text.char32At(text.moveIndex32(end, -1)))) end = text.moveIndex32(end, -1);
    // Covers an empty name as well as one made only of white space.
    if (start == end) return std::nullopt;
    // The first piece: up to the first blank (a space or a tab, never a line break).
    int32_t stop = start;
    while (stop < end) {
        const UChar32 c = text.char32At(stop);
        // A line break does not end the piece. It stays inside, fails the letter test below and so
        // rejects the name.
        if (u_isUWhiteSpace(c) && !isLineBreak(c)) break;
        stop = text.moveIndex32(stop, 1);
    }
    // Refers to the buffer of text without copying, so text must stay alive and unchanged while
    // piece is in use.
    const icu::UnicodeString piece = text.tempSubStringBetween(start, stop);

    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) return std::nullopt;
    characters->setText(piece);
    int letters = 0;
    int clusters = 0;
    for (int32_t at = characters->first(), next = characters->next(); next != icu::BreakIterator::DONE;
         at = next, next = characters->next()) {
        ++clusters;
        // Tests the cluster's first code point: "e" followed by a combining accent is one cluster
        // and one letter.
        if (u_isalpha(piece.char32At(at))) ++letters;
    }
    // "Anna" has 4 letters in 4 clusters and passes; "J." has 1 in 2, and "Anne-Marie" 9 in 10, so
    // both give nothing.
    if (letters < 2 || letters != clusters) return std::nullopt;
    std::string out;
    piece.toUTF8String(out);
    return out;
}

std::optional<std::string> ownerFirstName() { return firstNameOf(accountFullName()); }

}  // namespace vantry
