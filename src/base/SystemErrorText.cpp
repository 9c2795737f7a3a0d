#include "base/SystemErrorText.h"

#include <clocale>
#include <cstring>
#include <locale.h>

namespace vantry {

namespace {

// Made once and never freed: every thread may read through it.
locale_t cLocale() {
    static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

}  // namespace

std::string systemErrorText(int errorNumber) {
    const locale_t c = cLocale();
    // strerror_l copies an unknown number's text into a buffer of its thread's own.
    const char* text = c ? ::strerror_l(errorNumber, c) : nullptr;
    if (!text) return "error " + std::to_string(errorNumber);
    return text;
}

std::string systemErrorText(const std::error_code& error) {
    const std::error_category& category = error.category();
    if (category == std::generic_category() || category == std::system_category()) return systemErrorText(error.value());
    return error.message();
}

}  // namespace vantry
