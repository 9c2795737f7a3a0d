#include "apps/LocalizedNameOrder.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <memory>
#include <string_view>

namespace vantry {

namespace {

// One collator per thread: compare() of a shared one is not promised to be
// safe across threads.
icu::Collator* collator() {
    thread_local std::unique_ptr<icu::Collator> instance = [] {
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
        if (made) made->setStrength(icu::Collator::SECONDARY);
        return made;
    }();
    return instance.get();
}

}  // namespace

int compareLocalizedCaseInsensitive(std::string_view a, std::string_view b) {
    icu::Collator* order = collator();
    if (!order) return a.compare(b);
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult result = order->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                                 icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    if (U_FAILURE(status)) return a.compare(b);
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

}  // namespace vantry
