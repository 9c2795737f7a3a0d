#pragma once

#include "ui/ChipTier.h"

#include <QString>

namespace vantry {

// The word that speaks a checkup tier, in the app's language: "confirmed",
// "in range", "measured", "worth a look", "needs attention".
QString chipTierWord(ChipTier tier);

}  // namespace vantry
