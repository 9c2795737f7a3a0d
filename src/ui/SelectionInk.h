#pragma once

#include "ui/Color.h"

namespace vantry {

// The app's own selection colours, used instead of the platform's
// highlight: the ink of selected glyphs and text (the brand accent) and the
// faint wash of it behind a selected row.
const Color& selectionInk();
const Color& selectionWash();

}  // namespace vantry
