#pragma once

#include "ask/AskDomain.h"
#include "model/DesktopSection.h"

#include <optional>
#include <string>

namespace vantry {

enum class AskTone { neutral, attention };

template <>
struct RawNames<AskTone> {
    static constexpr std::array names{"neutral", "attention"};
};

// One measurement of this computer, offered to the model and shown as an
// evidence tile. Values come formatted; the unit may be empty.
struct AskReading {
    std::string id;  // stable dotted id the model cites ("storage.free")
    AskDomain domain = AskDomain::memory;
    std::string title;
    std::string symbol;
    std::string value;
    std::string unit;
    std::string detail;
    AskTone tone = AskTone::neutral;
    std::optional<DesktopSection> route;  // the page that shows more

    friend bool operator==(const AskReading&, const AskReading&) = default;
};

}  // namespace vantry
