#pragma once

#include "base/RawEnum.h"

namespace vantry {

// Card sizes of the overview board, in declaration order.
enum class WidgetSize { small, wide, tall, large, banner };

template <>
struct RawNames<WidgetSize> {
    static constexpr std::array names{"small", "wide", "tall", "large", "banner"};
};

// The presentation order: by cells covered, then by columns.
inline constexpr std::array kOrderedWidgetSizes{WidgetSize::small, WidgetSize::tall, WidgetSize::wide,
                                                WidgetSize::banner, WidgetSize::large};

}  // namespace vantry
