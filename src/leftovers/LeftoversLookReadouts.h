#pragma once

#include "leftovers/LeftoverVocabulary.h"
#include "ui/WorkingReadoutsModel.h"

#include <functional>
#include <optional>

namespace vantry {

// What the look stage shows while a look runs: things found, places looked
// at out of the total, the folder being read and Stop.
WorkingReadoutsModel leftoversLookReadouts(const std::optional<LeftoverScanProgress>& progress, std::function<void()> stop);

// The look stage's sentence under its button, by whether the wide scope is missing.
std::string leftoversLookReassurance(bool fullDiskAccessMissing);

}  // namespace vantry
