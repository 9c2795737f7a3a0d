#pragma once

#include "model/ToastMessage.h"

#include <optional>
#include <ostream>
#include <string>

namespace vantry::test {

// A toast as a service handed it to its presenter.
struct RecordedToast {
    std::string text;
    ToastStyle style;
    std::optional<std::string> icon;
    friend bool operator==(const RecordedToast&, const RecordedToast&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const RecordedToast& toast) {
    return out << '"' << toast.text << "\" style " << static_cast<int>(toast.style) << " icon "
               << toast.icon.value_or("-");
}

}  // namespace vantry::test
