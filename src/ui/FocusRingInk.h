#pragma once

#include "ui/Palette.h"
#include "ui/Rgba.h"

namespace vantry {

// The colour the keyboard focus ring is drawn in on an opaque `ground`: the
// scheme's accent ("brand-2" in light, the lighter "brand-1" in dark) where
// it stands off the ground by 3:1 (WCAG, an accent's need), else the
// scheme's label ink, else the other scheme's; when none reaches 3:1, the
// one that stands off furthest. A ring on any ground is seen.
Rgba focusRingInk(const Rgba& ground, ColorScheme scheme);

}  // namespace vantry
