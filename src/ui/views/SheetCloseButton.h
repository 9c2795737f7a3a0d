#pragma once

#include <functional>

namespace vantry {

class VantryButton;

// A sheet's plain close button: the "xmark.circle.fill" symbol at the
// title-2 size in "ink-muted", read as "Close", running `close` on a click.
// The sheets that draw their own header (Battery Saver, memory rescue) share it.
VantryButton* makeSheetCloseButton(std::function<void()> close);

}  // namespace vantry
