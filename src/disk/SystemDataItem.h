#pragma once

#include "base/RawEnum.h"

#include <array>
#include <string>

namespace vantry {

// One line of the System Data breakdown.
enum class SystemDataItem { localSnapshots, quietCaches, liveCaches, mailBodies, sleepImage, logs, swap };

template <>
struct RawNames<SystemDataItem> {
    static constexpr std::array names{"localSnapshots", "quietCaches", "liveCaches", "mailBodies",
                                      "sleepImage",     "logs",        "swap"};
};

// The lines the system cannot do without; the page labels them as required by the system.
constexpr bool isRequiredByMacOS(SystemDataItem item) {
    return item == SystemDataItem::sleepImage || item == SystemDataItem::swap;
}

std::string title(SystemDataItem item);
// The sentence under the title that says what the part is and what removing it costs.
std::string explanation(SystemDataItem item);

}  // namespace vantry
