#include "clean/CleanRowOrder.h"

#include "base/LocalizedNameOrder.h"
#include "clean/CleanReviewLayout.h"

namespace vantry {

std::string title(CleanRowOrder order) { return order == CleanRowOrder::size ? "Size" : "Name"; }

std::string symbolName(CleanRowOrder order) { return order == CleanRowOrder::size ? "externaldrive" : "textformat"; }

bool ascendsByDefault(CleanRowOrder order) { return order == CleanRowOrder::name; }

int compareFindingIDs(const CleanFinding& a, const CleanFinding& b) {
    // Rows of one section share a target, so the paths decide without
    // building the ids.
    if (a.target == b.target) return a.path.compare(b.path);
    return a.id().compare(b.id());
}

bool ordersBefore(CleanRowOrder order, const CleanFinding& a, const CleanFinding& b) {
    if (order == CleanRowOrder::size) {
        if (a.bytes != b.bytes) return a.bytes > b.bytes;
    } else {
        int names = compareLocalizedStandard(CleanReviewLayout::rowName(a), CleanReviewLayout::rowName(b));
        if (names != 0) return names < 0;
    }
    return compareFindingIDs(a, b) < 0;
}

}  // namespace vantry
