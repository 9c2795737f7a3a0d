#pragma once

#include "ui/ValueFormatting.h"

#include <string>
#include <vector>

namespace vantry {

// The items as the locale writes a list joined by "and" in its standard
// width ("a, b and c" in British English); "" for no items.
std::string formatConjunctionList(const std::vector<std::string>& items, const std::string& locale = currentLocale());

}  // namespace vantry
