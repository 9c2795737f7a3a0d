#pragma once

#include "ui/views/GroupCard.h"
#include "ui/views/Hairline.h"

#include <cstddef>

namespace vantry {

// A card of rows with a hairline between each two; `makeRow(item)` gives each
// row's widget.
template <class Items, class MakeRow>
GroupCard* hairlinedCard(bool lazyRows, const Items& items, MakeRow&& makeRow) {
    auto* card = new GroupCard(lazyRows);
    std::size_t index = 0;
    for (const auto& item : items) {
        if (index++ > 0) card->addRow(new Hairline);
        card->addRow(makeRow(item));
    }
    return card;
}

}  // namespace vantry
