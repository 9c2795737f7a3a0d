#include "model/BrewItem.h"

#include "base/TextCase.h"

namespace vantry {

bool BrewItem::precedes(const BrewItem& a, const BrewItem& b) {
    if (a.outdated != b.outdated) return a.outdated;
    return lowercased(a.name) < lowercased(b.name);
}

}  // namespace vantry
