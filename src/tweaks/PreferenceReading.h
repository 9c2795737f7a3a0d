#pragma once

#include "tweaks/PreferenceValue.h"

#include <cstdint>
#include <optional>

namespace vantry {

// A stored value read as a Boolean: `bool` as itself; text true when,
// lowercased, it is "1", "true" or "yes"; a number true when not 0; none
// gives none.
std::optional<bool> readPreferenceFlag(const std::optional<PreferenceValue>& value);

// A stored value read as a whole number: `int` as itself; a finite `double`
// within range truncated toward zero; text that is an optional sign and
// decimal digits only, within 64 bits; a Boolean, anything else and none
// give none.
std::optional<std::int64_t> readPreferenceInteger(const std::optional<PreferenceValue>& value);

// A stored value read as a real number: `double` as itself; `int` as its
// real value; text that is one number as a whole, in the C locale's
// notation (no leading white space, nothing after it); a Boolean, anything
// else and none give none.
std::optional<double> readPreferenceNumber(const std::optional<PreferenceValue>& value);

}  // namespace vantry
