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
    // "(-1744)" consent required, each naming the app that follows
    // "Apple events to " up to the next "." or line break; anything else failed.
    static AppleEventsOutcome classify(int exitStatus, std::string_view errorText);
};

}  // namespace vantry
