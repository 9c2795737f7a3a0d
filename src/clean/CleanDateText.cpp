/*
 * Formats a date through ICU with a fixed pattern and locale, so the user's language does not
 * change it; if the formatter can't be built, the text is empty.
 */
#include "clean/CleanDateText.h"

#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

namespace vantry {

std::string cleanDateText(Date date) {
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(icu::UnicodeString(u"d MMMM yyyy"), icu::Locale("en_US_POSIX"), status);
    if (U_FAILURE(status)) return {};
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
    icu::UnicodeString text;
    format.format(static_cast<UDate>(milliseconds), text);
    std::string result;
    text.toUTF8String(result);
    return result;
}

}  // namespace vantry
