/*
 * Small text helpers for the assistant: trimming, comparing, joining and telling the time.
 * Trimming works on whole UTF-8 code points, so it does not cut a multi-byte character in half.
 * Only clockTime keeps state, a formatter shared by all callers behind a mutex.
 */
#include "ask/AskText.h"

#include "base/TextCase.h"

#include <unicode/smpdtfmt.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <memory>
#include <mutex>

namespace vantry {

namespace {

bool isBlank(UChar32 c) { return u_isUWhiteSpace(c) || c == 0x85 || c == 0x2028 || c == 0x2029; }

}  // namespace

std::string askTrimmed(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t start = 0;
    while (start < length) {
        std::int32_t next = start;
        UChar32 c;
        U8_NEXT(bytes, next, length, c);
        // A malformed sequence (negative c) counts as content: trimming stops there and the bytes
        // are kept. start moves only after a code point has proved blank.
        if (c < 0 || !isBlank(c)) break;
        start = next;
    }
    std::int32_t end = length;
    // Stopping at start matters for blank text: the first loop has already reached length, so this
    // one does not run and the result is empty.
    while (end > start) {
        std::int32_t previous = end;
        UChar32 c;
        U8_PREV(bytes, 0, previous, c);
        if (c < 0 || !isBlank(c)) break;
        end = previous;
    }
    return std::string(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

bool equalIgnoringCase(std::string_view a, std::string_view b) { return lowercased(a) == lowercased(b); }

std::string spokenList(const std::vector<std::string>& items) {
    if (items.empty()) return {};
    if (items.size() == 1) return items.front();
    std::string head;
    // The last item is left out here and joined below with "and": for a, b, c the head is "a, b"
    // and the result "a, b and c".
    for (std::size_t index = 0; index + 1 < items.size(); ++index) {
        if (index > 0) head += ", ";
        head += items[index];
    }
    return head + " and " + items.back();
}

std::string clockTime(Date date) {
    // One formatter, made on first use and kept; ICU formatters are not
    // safe to share between threads, so uses are serialised.
    static std::mutex guard;
    static std::unique_ptr<icu::SimpleDateFormat> format;
    std::lock_guard lock(guard);
    if (!format) {
        UErrorCode status = U_ZERO_ERROR;
        format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(u"HH:mm"), status);
        if (U_FAILURE(status)) {
            // Dropping the half-made formatter lets the next call try again; this call returns an
            // empty string.
            format.reset();
            return {};
        }
    }
    icu::UnicodeString text;
    // ICU takes a date as a double of milliseconds since the epoch, hence the conversion from the
    // clock's own unit.
    format->format(std::chrono::duration<double, std::milli>(date.time_since_epoch()).count(), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace vantry
