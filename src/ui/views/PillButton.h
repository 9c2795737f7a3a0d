#pragma once

namespace vantry {

// The capsule button pages use for their main and secondary actions. The
// button itself comes with the shared buttons; its weight is also the weight
// of the action button, so it is here from the start.
class PillButton {
public:
    // A filled capsule, or an outline.
    enum class Weight { filled, outlined };
};

}  // namespace vantry
