/*
 * Turns SVG path text into an `Outline` of moves, lines, curves and closes. The text is split into
 * user-perceived characters, and a `Reader` walks them with one cursor: `read` picks the command,
 * and `step` reads its numbers and appends to the outline. The current point, subpath start and
 * last control point carry over from step to step. Bad input raises no error: a number that does
 * not convert counts as 0, and content that cannot be used is passed over.
 */
#include "ui/SvgPathReader.h"
#include "base/Text.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

namespace {

using Point = Outline::Point;

// One user-perceived character: its first code point and how many it has.
struct Character {
    UChar32 first = 0;
    int codePoints = 0;
    std::string utf8;
};

std::vector<Character> charactersOf(std::string_view text) {
    std::vector<Character> characters;
    // Malformed UTF-8 turns into U+FFFD here. The offsets below count UTF-16 units of this string,
    // not bytes of `text`.
    const icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> breaks(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    auto add = [&](int32_t start, int32_t end) {
        Character character;
        character.first = unicode.char32At(start);
        character.codePoints = unicode.countChar32(start, end - start);
        unicode.tempSubStringBetween(start, end).toUTF8String(character.utf8);
        characters.push_back(std::move(character));
    };
    if (U_FAILURE(status) || !breaks) {
        // Without break data, code points stand in for characters.
        for (int32_t at = 0; at < unicode.length(); at = unicode.moveIndex32(at, 1)) add(at, unicode.moveIndex32(at, 1));
        return characters;
    }
    breaks->setText(unicode);
    for (int32_t start = breaks->first(), end = breaks->next(); end != icu::BreakIterator::DONE;
         start = end, end = breaks->next()) {
        add(start, end);
    }
    return characters;
}

// The count matters: a plus sign carrying a combining mark is one character of two code points and
// is not taken for a sign.
bool is(const Character& character, char ascii) {
    return character.codePoints == 1 && character.first == static_cast<UChar32>(ascii);
}

bool isSeparator(const Character& character) {
    // A CR LF pair is one character; it separates like its parts.
    if (character.utf8 == "\r\n") return true;
    return is(character, ' ') || is(character, ',') || is(character, '\n') || is(character, '\t') ||
           is(character, '\r');
}

bool isLetter(const Character& character) { return u_isalpha(character.first); }

// Wider than the ASCII digits: "½" counts too, and is left for the number conversion to accept or
// refuse.
bool isNumeric(const Character& character) { return u_getNumericValue(character.first) != U_NO_NUMERIC_VALUE; }

class Reader {
public:
    explicit Reader(std::string_view text) : characters_(charactersOf(text)) {}

    Outline read();

private:
    bool atEnd() const { return cursor_ >= characters_.size(); }
    const Character& current() const { return characters_[cursor_]; }

    void skipSeparators() {
        while (!atEnd() && isSeparator(current())) ++cursor_;
    }

    double readNumber();
    Point readPoint(bool relative, Point origin) {
        const double x = readNumber();
        const double y = readNumber();
        return relative ? Point{origin.x + x, origin.y + y} : Point{x, y};
    }

    // Runs one step of `command`; false for a command this reader does not draw.
    bool step(char command, bool relative);

    // The last control point mirrored about the current point when the
    // previous command was one of the two curves named; else the point itself.
    Point reflectedControl(char curve, char smooth, Point origin) const {
        // With the point at (10, 10) and the last control at (8, 6), the mirrored control is (12,
        // 14).
        if ((previous_ != curve && previous_ != smooth) || !lastControl_) return origin;
        return {2 * origin.x - lastControl_->x, 2 * origin.y - lastControl_->y};
    }

    std::vector<Character> characters_;
    std::size_t cursor_ = 0;
    Outline outline_;
    // Stays set after its step, so further numbers repeat the command without a new letter. The
    // initial space is no command, so numbers before the first letter are skipped.
    char command_ = ' ';
    char previous_ = ' ';
    // Where the next segment starts, in absolute coordinates.
    Point point_;
    // Where the current subpath began; Z returns here.
    Point start_;
    std::optional<Point> lastControl_;
};

// A sign is taken only at the start or right after an exponent mark, so "10-5" reads as 10 and
// then −5. If no number starts here, the cursor moves past separators at most, which `read` relies
// on to notice an empty step.
double Reader::readNumber() {
    skipSeparators();
    std::string buffer;
    if (!atEnd()) {
        if (is(current(), '+') || is(current(), '-')) {
            buffer += static_cast<char>(current().first);
            ++cursor_;
        } else if (current().codePoints == 1 && current().first == 0x2212) {
            // U+2212 is the typographic minus sign; the buffer gets the ASCII one.
            buffer += '-';
            ++cursor_;
        }
    }
    while (!atEnd()) {
        const Character& character = current();
        if (isNumeric(character) || is(character, '.')) {
            buffer += character.utf8;
            ++cursor_;
        } else if (is(character, 'e') || is(character, 'E')) {
            buffer += 'e';
            ++cursor_;
            // This sign belongs to the exponent and must not end the number.
            if (!atEnd() && (is(current(), '+') || is(current(), '-'))) {
                buffer += static_cast<char>(current().first);
                ++cursor_;
            }
        } else {
            break;
        }
    }
    // The whole buffer must convert.
    return decimalNumber(buffer, PlusSign::allowed).value_or(0);
}

bool Reader::step(char command, bool relative) {
    // Fixed before `point_` moves: each pair of a relative curve is an offset from the segment's
    // start, not from the pair before it.
    const Point origin = point_;
    switch (command) {
    case 'M': {
        point_ = readPoint(relative, origin);
        start_ = point_;
        outline_.moveTo(point_);
        // Further pairs after a move are lines, so "M0 0 10 0" moves to the origin and then draws
        // a line to (10, 0).
        command_ = relative ? 'l' : 'L';
        break;
    }
    case 'L':
        point_ = readPoint(relative, origin);
        outline_.lineTo(point_);
        break;
    case 'H': {
        const double x = readNumber();
        point_ = {relative ? origin.x + x : x, origin.y};
        outline_.lineTo(point_);
        break;
    }
    case 'V': {
        const double y = readNumber();
        point_ = {origin.x, relative ? origin.y + y : y};
        outline_.lineTo(point_);
        break;
    }
    case 'C':
    case 'S': {
        // S takes its first control from the curve before.
        const Point control1 = command == 'C' ? readPoint(relative, origin) : reflectedControl('C', 'S', origin);
        const Point control2 = readPoint(relative, origin);
        point_ = readPoint(relative, origin);
        outline_.cubicTo(control1, control2, point_);
        lastControl_ = control2;
        break;
    }
    case 'Q':
    case 'T': {
        // T takes its control from the curve before.
        const Point control = command == 'Q' ? readPoint(relative, origin) : reflectedControl('Q', 'T', origin);
        point_ = readPoint(relative, origin);
        outline_.quadTo(control, point_);
        // For T this stores the mirrored control, so a run of T commands keeps mirroring from one
        // to the next.
        lastControl_ = control;
        break;
    }
    case 'Z':
        outline_.close();
        // A relative command after Z counts from the subpath's start.
        point_ = start_;
        break;
    default:
        // Returns before any state is changed, so the caller has nothing to undo.
        return false;
    }
    previous_ = command;
    // An S or T after a move, line or close then starts from the current point itself.
    if (command != 'C' && command != 'S' && command != 'Q' && command != 'T') lastControl_.reset();
    return true;
}

Outline Reader::read() {
    while (!atEnd()) {
        skipSeparators();
        if (atEnd()) break;
        // Taken after the separators and before the command letter, so a step counts as empty only
        // when it consumed neither a letter nor part of a number.
        const std::size_t stepStart = cursor_;
        if (isLetter(current())) {
            // A letter outside ASCII becomes "?", which `step` refuses.
            command_ = current().codePoints == 1 && current().first < 0x80 ? static_cast<char>(current().first) : '?';
            ++cursor_;
        }
        const bool relative = command_ >= 'a' && command_ <= 'z';
        // "c" runs as C with `relative` set, so `step` needs only the upper-case cases.
        const char command = relative ? static_cast<char>(command_ - 'a' + 'A') : command_;

        // A step that reads nothing (a number after Z, a stray "#") is passed
        // over whole, so the walk always moves on.
        const Outline::Point savedPoint = point_;
        const Outline::Point savedStart = start_;
        const auto savedControl = lastControl_;
        const char savedPrevious = previous_;
        const char savedCommand = command_;
        const std::size_t savedCount = outline_.elements.size();
        if (!step(command, relative)) {
            ++cursor_;
            continue;
        }
        if (cursor_ == stepStart) {
            // In "M0 0 Z 5" the command at 5 is still Z, which closes again without reading
            // anything. The second close is removed, the state is put back and the 5 is skipped.
            outline_.elements.resize(savedCount);
            point_ = savedPoint;
            start_ = savedStart;
            lastControl_ = savedControl;
            previous_ = savedPrevious;
            command_ = savedCommand;
            ++cursor_;
        }
    }
    // Moves the result out, so a `Reader` serves for a single `read`.
    return std::move(outline_);
}

}  // namespace

// The text only has to live through this call, as the reader works on its own copy of the
// characters.
Outline parseSVGPath(std::string_view text) {
    return Reader(text).read();
}

}  // namespace vantry
