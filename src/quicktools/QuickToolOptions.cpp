#include "quicktools/QuickToolOptions.h"

#include <unicode/datefmt.h>

#include <memory>

namespace vantry {

std::string optionTimeText(Date time, const icu::Calendar& calendar, const std::string& locale) {
    const icu::Locale where = locale.empty() ? icu::Locale::getDefault() : icu::Locale(locale.c_str());
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, where));
    if (!format) return {};
    format->setTimeZone(calendar.getTimeZone());
    icu::UnicodeString text;
    format->format(std::chrono::duration<double, std::milli>(time.time_since_epoch()).count(), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

QuickToolOptions QuickToolOptions::awake(bool display, AwakeDuration duration, Date now, const icu::Calendar& calendar,
                                         const std::string& locale) {
    using Row = QuickToolOptionRow;
    QuickToolOptions options;
    options.tool = QuickToolID::awake;
    options.title = "Keep awake for";
    options.footnote = "The screen still sleeps. Press again to let it all sleep.";
    options.rows.push_back(Row{"indefinite", "Until I turn it off", std::nullopt, Row::Role::plainPress,
                               Row::Chosen{duration == AwakeDuration::indefinite}, false, std::nullopt});
    options.rows.push_back(Row{"hour", "One hour", optionTimeText(now + std::chrono::hours(1), calendar, locale),
                               Row::Role::subject, Row::Chosen{duration == AwakeDuration::hour}, false, std::nullopt});
    options.rows.push_back(Row{"restOfDay", "Rest of the day", optionTimeText(restOfDayEnd(now, calendar), calendar, locale),
                               Row::Role::subject, Row::Chosen{duration == AwakeDuration::restOfDay}, false,
                               std::nullopt});
    options.rows.push_back(Row{"screen", "Keep the screen on too", std::nullopt, Row::Role::modifier,
                               Row::Chosen{display}, false, std::nullopt});
    return options;
}

}  // namespace vantry
