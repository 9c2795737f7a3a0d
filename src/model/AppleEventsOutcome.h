#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// The outcome of one Apple-events request sent through osascript.
struct AppleEventsOutcome {
    enum class Kind { denied, consentRequired, ok, failed };

    Kind kind = Kind::failed;
    std::optional<std::string> target;  // the addressed app, for denied and consentRequired

    friend bool operator==(const AppleEventsOutcome&, const AppleEventsOutcome&) = default;

    // Exit status 0 is ok; otherwise "(-1743)" in the error text is denied and
    // "(-1744)" consent required, each naming its target; anything else failed.
    static AppleEventsOutcome classify(int exitStatus, std::string_view errorText);
    // The app named after the first "Apple events to ", up to the next "." or
    // line break, without surrounding quotes, apostrophes and spaces; nothing
    // when the phrase is missing or the name is empty.
    static std::optional<std::string> targetName(std::string_view errorText);
};

}  // namespace vantry
