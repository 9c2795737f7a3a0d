#include "quicktools/QuickToolOptions.h"

#include "base/IcuText.h"

#include <unicode/datefmt.h>

#include <memory>

namespace vantry {

std::string optionTimeText(Date time, const icu::Calendar& calendar, const std::string& locale) {
    const icu::Locale where = IcuText::sentenceLocaleOf(locale);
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

QuickToolOptions QuickToolOptions::ip(const QuickToolAddresses& addresses) {
    using Row = QuickToolOptionRow;
    QuickToolOptions options;
    options.tool = QuickToolID::ip;
    options.title = "Copy this computer's";
    options.rows.push_back(Row{"network", "Network address", addresses.network, Row::Role::plainPress, Row::Chosen{true},
                               false, std::nullopt});
    options.rows.push_back(Row{"internet", "Internet address", addresses.internet, Row::Role::subject,
                               Row::Chosen{false}, false, std::nullopt});
    options.rows.push_back(Row{"name", "Computer name", addresses.computerName, Row::Role::subject, Row::Chosen{false},
                               false, std::nullopt});
    return options;
}

std::optional<QuickToolOptions> QuickToolOptions::ports(const std::vector<QuickToolPort>& ports) {
    using Row = QuickToolOptionRow;
    if (ports.empty()) return std::nullopt;
    QuickToolOptions options;
    options.tool = QuickToolID::ports;
    options.title = "End what is holding";
    options.footnote = "Anything unsaved in these is lost.";
    options.rows.push_back(Row{"all", "All " + std::to_string(ports.size()) + " of them", std::nullopt,
                               Row::Role::plainPress, Row::Glyph{"powerplug"}, true, std::nullopt});
    for (const auto& port : ports)
        options.rows.push_back(Row{port.id, "Port " + std::to_string(port.port), port.heldBy, Row::Role::subject,
                                   Row::Glyph{"powerplug"}, true, std::nullopt});
    return options;
}

std::optional<QuickToolOptions> QuickToolOptions::eject(const std::vector<QuickToolDrive>& drives) {
    using Row = QuickToolOptionRow;
    if (drives.empty()) return std::nullopt;
    QuickToolOptions options;
    options.tool = QuickToolID::eject;
    options.title = "Eject";
    options.footnote = "Wait for the light to go out before unplugging.";
    bool everyHeld = true;
    for (const auto& drive : drives) everyHeld = everyHeld && drive.heldBy.has_value();
    options.rows.push_back(Row{"all", "All of them", std::nullopt, Row::Role::plainPress, Row::Glyph{"eject.fill"},
                               false, everyHeld ? std::optional<std::string>("every drive is in use") : std::nullopt});
    for (const auto& drive : drives) {
        const auto held = drive.heldBy ? std::optional<std::string>("in use by " + *drive.heldBy) : std::nullopt;
        options.rows.push_back(Row{drive.id, drive.name, held ? held : drive.capacity, Row::Role::subject,
                                   Row::Glyph{"externaldrive"}, false, held});
    }
    return options;
}

}  // namespace vantry
