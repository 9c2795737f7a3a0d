/*
 * Words dates through ICU formatters that the constructor builds once for a locale and time zone.
 * They live in one Formatters block, which copies of a FinderDateForms share along with its mutex,
 * so wording, full and dated each hold that lock for the whole call. wording tries the relative
 * day name first, then an age counted from now_, and falls back to the dated form when ICU can't
 * supply the age. A formatter that could not be made gives an empty string.
 */
#include "files/FinderDateForms.h"

#include "base/IcuText.h"

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/timezone.h>

#include <mutex>

namespace vantry {

namespace {

using IcuText::utf8;

// ICU counts time in milliseconds held in a double; anything finer is cut off toward zero.
UDate udate(Date date) {
    return static_cast<UDate>(std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count());
}

}  // namespace

struct FinderDateForms::Formatters {
    std::mutex mutex;  // ICU's classic formatters are not safe to share unguarded
    std::unique_ptr<icu::DateFormat> named;
    std::unique_ptr<icu::DateFormat> numeric;
    std::unique_ptr<icu::DateFormat> dated;
    std::unique_ptr<icu::DateFormat> full;
    std::unique_ptr<icu::RelativeDateTimeFormatter> age;
    std::unique_ptr<icu::Calendar> calendar;

    // Takes no lock itself: the caller must hold `mutex`. wording calls this several times under
    // one lock, and std::mutex can't be locked twice by the same thread.
    std::string format(icu::DateFormat* formatter, Date date) {
        if (!formatter) return {};
        icu::UnicodeString text;
        formatter->format(udate(date), text);
        return utf8(text);
    }
};

FinderDateForms::FinderDateForms(const std::string& locale, Date now, const std::string& timeZone)
    : formatters_(std::make_shared<Formatters>()), now_(now) {
    const icu::Locale loc = IcuText::sentenceLocaleOf(locale);
    std::unique_ptr<icu::TimeZone> zone(timeZone.empty() ? icu::TimeZone::createDefault()
                                                         : icu::TimeZone::createTimeZone(timeZone.c_str()));
    auto make = [&](icu::DateFormat::EStyle dateStyle, icu::DateFormat::EStyle timeStyle) {
        std::unique_ptr<icu::DateFormat> formatter(icu::DateFormat::createDateTimeInstance(dateStyle, timeStyle, loc));
        if (formatter) formatter->setTimeZone(*zone);
        return formatter;
    };
    auto& forms = *formatters_;
    // These two share the short time style and differ only in the date style, which lets wording
    // tell a named day by comparing their texts.
    forms.named = make(icu::DateFormat::kShortRelative, icu::DateFormat::kShort);
    forms.numeric = make(icu::DateFormat::kShort, icu::DateFormat::kShort);
    forms.dated = make(icu::DateFormat::kMedium, icu::DateFormat::kShort);
    forms.full = make(icu::DateFormat::kFull, icu::DateFormat::kMedium);
    UErrorCode status = U_ZERO_ERROR;
    forms.age = std::make_unique<icu::RelativeDateTimeFormatter>(loc, nullptr, UDAT_STYLE_LONG,
                                                                 UDISPCTX_CAPITALIZATION_NONE, status);
    if (U_FAILURE(status)) forms.age.reset();
    // ICU calls do nothing when handed a failed status, so a failed age formatter must not carry
    // over into making the calendar.
    status = U_ZERO_ERROR;
    // createInstance takes ownership of the zone it is given, hence the clone; `zone` still frees
    // its own.
    forms.calendar.reset(icu::Calendar::createInstance(zone->clone(), loc, status));
    if (U_FAILURE(status)) forms.calendar.reset();
}

std::string FinderDateForms::wording(Date date) const {
    auto& forms = *formatters_;
    std::lock_guard lock(forms.mutex);
    std::string named = forms.format(forms.named.get(), date);
    // Equal texts mean ICU had no name for the day and wrote the plain date; "Yesterday" and a
    // time differs from the numeric form and is returned as it is.
    if (named != forms.format(forms.numeric.get(), date)) return named;
    if (!forms.age || !forms.calendar) return forms.format(forms.dated.get(), date);

    // The age in its largest calendar unit that is not zero, counted from now.
    UErrorCode status = U_ZERO_ERROR;
    // fieldDifference moves the calendar toward its target, so each call must start again from
    // now_.
    forms.calendar->setTime(udate(now_), status);
    const UDate target = udate(date);
    struct Step {
        UCalendarDateFields field;
        URelativeDateTimeUnit unit;
    };
    // Largest unit first, because the loop stops at the first difference that is not zero. Ten
    // days ago has no whole year or month but one whole week, so it reads as one week and the days
    // are not reached.
    static constexpr Step steps[] = {
        {UCAL_YEAR, UDAT_REL_UNIT_YEAR},       {UCAL_MONTH, UDAT_REL_UNIT_MONTH},
        {UCAL_WEEK_OF_YEAR, UDAT_REL_UNIT_WEEK}, {UCAL_DATE, UDAT_REL_UNIT_DAY},
        {UCAL_HOUR_OF_DAY, UDAT_REL_UNIT_HOUR}, {UCAL_MINUTE, UDAT_REL_UNIT_MINUTE},
        {UCAL_SECOND, UDAT_REL_UNIT_SECOND},
    };
    double amount = 0;
    URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
    for (const auto& step : steps) {
        // Signed: negative for a date before now_, which formatNumeric words as past, and positive
        // for one after it.
        int32_t difference = forms.calendar->fieldDifference(target, step.field, status);
        if (U_FAILURE(status)) break;
        if (difference != 0) {
            amount = difference;
            unit = step.unit;
            break;
        }
    }
    status = U_ZERO_ERROR;
    icu::UnicodeString text;
    forms.age->formatNumeric(amount, unit, text, status);
    if (U_FAILURE(status)) return forms.format(forms.dated.get(), date);
    return utf8(text);
}

std::string FinderDateForms::full(Date date) const {
    auto& forms = *formatters_;
    std::lock_guard lock(forms.mutex);
    return forms.format(forms.full.get(), date);
}

std::string FinderDateForms::dated(Date date) const {
    auto& forms = *formatters_;
    std::lock_guard lock(forms.mutex);
    return forms.format(forms.dated.get(), date);
}

}  // namespace vantry
