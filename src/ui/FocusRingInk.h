#pragma once

#include "ui/Palette.h"
#include "ui/Rgba.h"

#include <span>

namespace vantry {

// The colour the keyboard focus ring is drawn in on opaque `grounds` (one,
// or the ends of a gradient it crosses): the scheme's accent ("brand-2" in
// light, the lighter "brand-1" in dark) where it stands off every ground by
// 3:1 (WCAG, an accent's need), else the scheme's label ink, else the other
// scheme's; when none reaches 3:1 on all, the one whose nearest ground
// stands furthest off. A ring on any ground is seen.
Rgba focusRingInk(std::span<const Rgba> grounds, ColorScheme scheme);
inline Rgba focusRingInk(const Rgba& ground, ColorScheme scheme) { return focusRingInk({&ground, 1}, scheme); }

}  // namespace vantry
