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

// A drive the eject options offer.
struct QuickToolDrive {
    std::string id;
    std::string name;
    std::optional<std::string> capacity;  // already formatted; none when the drive reports no size
    std::optional<std::string> heldBy;    // what keeps it busy
    friend bool operator==(const QuickToolDrive&, const QuickToolDrive&) = default;
};

// A development port and what listens on it; one entry per listening socket,
// so a port held twice is listed twice under the same id.
struct QuickToolPort {
    std::string id;  // the port as decimal text
    int port = 0;
    std::string heldBy;
    friend bool operator==(const QuickToolPort&, const QuickToolPort&) = default;
};

// This computer's addresses and name, each absent until found.
struct QuickToolAddresses {
    std::optional<std::string> network;
    std::optional<std::string> internet;
    std::optional<std::string> computerName;
    friend bool operator==(const QuickToolAddresses&, const QuickToolAddresses&) = default;
};

// What the option lists are built from.
struct QuickToolSubjects {
    AwakeConfig awake;
    std::optional<Date> awakeUntil;
    std::vector<QuickToolDrive> drives;
    QuickToolAddresses addresses;
    std::vector<QuickToolPort> ports;
    friend bool operator==(const QuickToolSubjects&, const QuickToolSubjects&) = default;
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
    // Copy IP's list: the network address (the plain press), the internet
    // address and the computer name, each with its value when known.
    static QuickToolOptions ip(const QuickToolAddresses& addresses);
    // Ending what holds the development ports: all of them, then one row per
    // port; every row must be held. None for no ports.
    static std::optional<QuickToolOptions> ports(const std::vector<QuickToolPort>& ports);
    // Ejecting: all of them (unavailable when every drive is in use), then
    // one row per drive, a drive in use unavailable. None for no drives.
    static std::optional<QuickToolOptions> eject(const std::vector<QuickToolDrive>& drives);

    friend bool operator==(const QuickToolOptions&, const QuickToolOptions&) = default;
};

// The end time as the options show it: the short time style, no date.
std::string optionTimeText(Date time, const icu::Calendar& calendar, const std::string& locale = {});

}  // namespace vantry
