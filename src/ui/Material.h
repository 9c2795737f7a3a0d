#pragma once

namespace vantry {

// The platform's translucent backdrops, as surfaces name them. Qt draws no
// blur behind a widget, so every material is painted in its surface's solid
// Reduce Transparency colour.
enum class Material { ultraThin, thin, regular, thick, popover };

}  // namespace vantry
