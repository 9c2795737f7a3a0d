#pragma once

#include "base/Dates.h"

#include <map>
#include <optional>
#include <string>

namespace vantry {

// When each app (by bundle path) was last in front, and which one is now.
struct AppActivationLog {
    std::map<std::string, Date> lastInFront;
    std::optional<std::string> frontmost;  // never stored

    friend bool operator==(const AppActivationLog&, const AppActivationLog&) = default;
};

}  // namespace vantry
