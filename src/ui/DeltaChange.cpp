/*
 * Formats the size of a change without its sign, which arrowSymbol conveys.
 */
#include "ui/DeltaChange.h"

#include "ui/ValueFormatting.h"

#include <cmath>

namespace vantry {

std::string DeltaChange::magnitude(const std::string& locale) const {
    return formatNumberUpTo(std::fabs(change), 1, locale);
}

}  // namespace vantry
