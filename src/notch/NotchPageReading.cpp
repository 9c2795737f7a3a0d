#include "notch/NotchPageReading.h"

#include "leftovers/LeftoversAnswerFigures.h"

namespace vantry {

namespace {

bool isAtOrBelow(const std::string& path, const std::string& folder) {
    return path == folder || (path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/');
}

// The page's item that holds the path, if any.
const LeftoverItem* pageItemHolding(const std::string& path, const LeftoverScan& reading) {
    for (const auto& item : reading.items) {
        for (const auto& folder : item.paths) {
            if (isAtOrBelow(path, folder)) return &item;
        }
    }
    return nullptr;
}

std::string heldBecause(const LeftoverItem* item) {
    if (!item) return "The Leftovers page does not offer it";
    if (item->verdict.keptForNow()) return "The Leftovers page leaves it alone for now, in case the app comes back";
    return LeftoversAnswerWording::reportedReason(item->verdict);
}

}  // namespace

LeftoversOffer asThePageOffers(const LeftoversOffer& offer, const LeftoverScan& reading) {
    LeftoversOffer judged = offer;
    for (auto& subject : judged.subjects) {
        for (auto& item : subject.items) {
            if (!item.guardReason.empty()) continue;
            const LeftoverItem* held = pageItemHolding(item.path, reading);
            if (held && held->verdict.attributed()) continue;
            item.guardReason = heldBecause(held);
        }
    }
    return judged;
}

}  // namespace vantry
