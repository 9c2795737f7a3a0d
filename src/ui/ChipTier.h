#pragma once

namespace vantry {

// How a reading stands, as the checkup judges it; the status chip colours
// itself by it.
enum class ChipTier { confirmed, inRange, neutral, improvable, wrong };

}  // namespace vantry
