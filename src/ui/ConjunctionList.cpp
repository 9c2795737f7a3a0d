/*
 * Joins UTF-8 strings into one localized "and" list through ICU, working in UTF-16 and converting
 * back at the end. If ICU fails, plain commas join the items, so the caller gets text rather than
 * an error.
 */
#include "ui/ConjunctionList.h"

#include <unicode/listformatter.h>
#include <unicode/unistr.h>

#include <memory>

namespace vantry {

std::string formatConjunctionList(const std::vector<std::string>& items, const std::string& locale) {
    std::vector<icu::UnicodeString> pieces;
    pieces.reserve(items.size());
    for (const std::string& item : items) pieces.push_back(icu::UnicodeString::fromUTF8(item));

    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::ListFormatter> formatter(icu::ListFormatter::createInstance(
        icu::Locale(locale.c_str()), ULISTFMT_TYPE_AND, ULISTFMT_WIDTH_WIDE, status));
    icu::UnicodeString joined;
    if (U_SUCCESS(status) && formatter) {
        formatter->format(pieces.data(), static_cast<int32_t>(pieces.size()), joined, status);
    }
    // Catches failure in creating the formatter and in formatting, since both report through the
    // same status. Whatever was written to the result is cleared before the fallback fills it.
    if (!formatter || U_FAILURE(status)) {
        // Without the locale's data the items are still all read, comma-separated.
        joined.remove();
        for (std::size_t index = 0; index < pieces.size(); ++index) {
            if (index > 0) joined.append(icu::UnicodeString(u", "));
            joined.append(pieces[index]);
        }
    }
    std::string text;
    joined.toUTF8String(text);
    return text;
}

}  // namespace vantry
