#pragma once

#include "base/RawEnum.h"

#include <string>
#include <vector>

namespace vantry::words {

using Sentences = std::vector<std::string>;

// The text of every case of an enumeration, in the enumeration's order.
template <class Enum, class Text>
void eachCase(Sentences& out, Text text) {
    for (Enum value : allCases<Enum>()) out.emplace_back(text(value));
}

}  // namespace vantry::words
