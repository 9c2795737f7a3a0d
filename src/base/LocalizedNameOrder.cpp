#include "base/LocalizedNameOrder.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <memory>
#include <string_view>

namespace vantry {

namespace {

// A collator for the user's language that ignores letter case; with
// `numeric`, runs of digits compare by value.
std::unique_ptr<icu::Collator> makeCollator(bool numeric) {
    // The C and POSIX locales order by code point, which is no language's
    // order: they get the root order.
    icu::Locale locale = icu::Locale::getDefault();
    if (std::string_view(locale.getVariant()) == "POSIX") locale = icu::Locale::getRoot();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status) || !made) {
        status = U_ZERO_ERROR;
        made.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
    if (made) {
        made->setStrength(icu::Collator::SECONDARY);
        status = U_ZERO_ERROR;
        if (numeric) made->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    }
    return made;
}

int compareWith(icu::Collator* order, std::string_view a, std::string_view b) {
    if (!order) return a.compare(b);
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult result = order->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                                 icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    if (U_FAILURE(status)) return a.compare(b);
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

}  // namespace

// One collator of each kind per thread: compare() of a shared one is not
// promised to be safe across threads.
int compareLocalizedCaseInsensitive(std::string_view a, std::string_view b) {
    thread_local const std::unique_ptr<icu::Collator> order = makeCollator(false);
    return compareWith(order.get(), a, b);
}

int compareLocalizedStandard(std::string_view a, std::string_view b) {
    thread_local const std::unique_ptr<icu::Collator> order = makeCollator(true);
    return compareWith(order.get(), a, b);
}

}  // namespace vantry
