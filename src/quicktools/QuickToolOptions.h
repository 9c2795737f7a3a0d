#pragma once

#include "base/Dates.h"
#include "model/AwakeConfig.h"
#include "model/QuickToolID.h"

#include <unicode/calendar.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vantry {

// One choice in a quick tool's list of options.
struct QuickToolOptionRow {
    enum class Role {
        plainPress,  // does what a plain press of the tool does
        subject,     // aims the tool at one subject or variant
        modifier,    // changes a setting of the tool; the list stays open
    };
    // A check-mark column (showing the mark or not), or a symbol.
    struct Chosen {
        bool on = false;
        friend bool operator==(const Chosen&, const Chosen&) = default;
    };
    struct Glyph {
        std::string symbol;
        friend bool operator==(const Glyph&, const Glyph&) = default;
    };
    using Mark = std::variant<Chosen, Glyph>;

    std::string id;
    std::string title;
    std::optional<std::string> detail;
    Role role = Role::subject;
    Mark mark = Chosen{};
    bool holds = false;                      // choosing needs a press held until it confirms
    std::optional<std::string> unavailable;  // why the row cannot be chosen

    bool isChosen() const { return std::holds_alternative<Chosen>(mark) && std::get<Chosen>(mark).on; }
    friend bool operator==(const QuickToolOptionRow&, const QuickToolOptionRow&) = default;
};

// One tool's list of choices.
struct QuickToolOptions {
    QuickToolID tool = QuickToolID::awake;
    std::string title;
    std::vector<QuickToolOptionRow> rows;
    std::optional<std::string> footnote;

    // Keep Awake's list: until turned off, one hour and the rest of the day
    // (each timed row with the time it would end, in the short time style of
    // `locale` and the calendar's zone), the chosen duration marked, then the
    // "Keep the screen on too" modifier. Pure.
    static QuickToolOptions awake(bool display, AwakeDuration duration, Date now, const icu::Calendar& calendar,
                                  const std::string& locale = {});

    friend bool operator==(const QuickToolOptions&, const QuickToolOptions&) = default;
};

// The end time as the options show it: the short time style, no date.
std::string optionTimeText(Date time, const icu::Calendar& calendar, const std::string& locale = {});

}  // namespace vantry
