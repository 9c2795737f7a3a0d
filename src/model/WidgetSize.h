#pragma once

#include "base/RawEnum.h"
#include "model/Hashing.h"

#include <functional>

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

// How many board columns and rows a card covers.
struct BentoSpan {
    int columns = 1;
    int rows = 1;
    friend bool operator==(const BentoSpan&, const BentoSpan&) = default;
};

// The span of each size: small 1 by 1, wide 2 by 1, tall 1 by 2, large 2 by
// 2, banner 3 by 1.
constexpr BentoSpan span(WidgetSize size) {
    switch (size) {
        case WidgetSize::small: return {1, 1};
        case WidgetSize::wide: return {2, 1};
        case WidgetSize::tall: return {1, 2};
        case WidgetSize::large: return {2, 2};
        case WidgetSize::banner: return {3, 1};
    }
    return {1, 1};
}

}  // namespace vantry

template <>
struct std::hash<vantry::BentoSpan> {
    std::size_t operator()(const vantry::BentoSpan& span) const noexcept {
        return vantry::hashAll(span.columns, span.rows);
    }
};
