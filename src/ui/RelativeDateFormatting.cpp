/*
 * Words the distance between two dates by letting an ICU calendar count whole units from `now` to
 * `then`, then handing the first nonzero count to ICU's relative formatter. An ICU failure along
 * the way ends in an empty string.
 */
#include "ui/RelativeDateFormatting.h"

#include "base/IcuText.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

#include <array>
#include <memory>

namespace vantry {

std::string formatRelativeDate(Date then, Date now, RelativeDatePresentation presentation, const std::string& locale) {
    const icu::Locale where = IcuText::sentenceLocaleOf(locale);
    const auto udate = [](Date date) {
        return static_cast<UDate>(
            std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count());
    };
    UErrorCode status = U_ZERO_ERROR;
    // The null number format makes ICU use the locale's default one.
    icu::RelativeDateTimeFormatter formatter(where, nullptr, UDAT_STYLE_LONG, UDISPCTX_CAPITALIZATION_NONE, status);
    if (U_FAILURE(status)) return {};
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(where, status));
    if (U_FAILURE(status) || !calendar) return {};
    // A failure here is caught inside the loop, since ICU calls do nothing once the status has
    // failed.
    calendar->setTime(udate(now), status);
    struct Step {
        UCalendarDateFields field;
        URelativeDateTimeUnit unit;
    };
    static constexpr std::array<Step, 7> steps{{
        {UCAL_YEAR, UDAT_REL_UNIT_YEAR},
        {UCAL_MONTH, UDAT_REL_UNIT_MONTH},
        {UCAL_WEEK_OF_YEAR, UDAT_REL_UNIT_WEEK},
        {UCAL_DATE, UDAT_REL_UNIT_DAY},
        {UCAL_HOUR_OF_DAY, UDAT_REL_UNIT_HOUR},
        {UCAL_MINUTE, UDAT_REL_UNIT_MINUTE},
        {UCAL_SECOND, UDAT_REL_UNIT_SECOND},
    }};
    // When no field differs, this stays at 0 seconds.
    double amount = 0;
    URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
    // fieldDifference moves the calendar on by each difference it finds, so
    // the units are taken largest first and the first that differs speaks.
    for (const Step& step : steps) {
        // Negative for a past date. With `then` 26 hours before `now`, year, month and week give 0
        // and day gives −1, so the other 2 hours are not counted.
        const int32_t difference = calendar->fieldDifference(udate(then), step.field, status);
        if (U_FAILURE(status)) return {};
        if (difference != 0) {
            amount = difference;
            unit = step.unit;
            break;
        }
    }
    icu::UnicodeString text;
    if (presentation == RelativeDatePresentation::named) {
        formatter.format(amount, unit, text, status);
    } else {
        formatter.formatNumeric(amount, unit, text, status);
    }
    if (U_FAILURE(status)) return {};
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace vantry
