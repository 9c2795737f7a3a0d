#include "base/CountWording.h"

#include <unicode/locid.h>
#include <unicode/msgfmt.h>

namespace vantry {

std::string formatCountMessage(const std::string& pattern, std::int64_t count, const std::string& locale) {
    UErrorCode status = U_ZERO_ERROR;
    // Read afresh at every call, so a change of the process locale shows at once.
    const icu::Locale where = locale.empty() ? icu::Locale::getDefault() : icu::Locale(locale.c_str());
    icu::MessageFormat format(icu::UnicodeString::fromUTF8(pattern), where, status);
    if (U_FAILURE(status)) return pattern;
    const icu::UnicodeString names[] = {icu::UnicodeString(u"count")};
    const icu::Formattable values[] = {icu::Formattable(static_cast<int64_t>(count))};
    icu::UnicodeString text;
    format.format(names, values, 1, text, status);
    if (U_FAILURE(status)) return pattern;
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace vantry
