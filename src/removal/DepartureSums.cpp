#include "removal/DepartureSums.h"

#include "ui/ValueFormatting.h"

namespace vantry {

void DepartureSums::add(const DisposalFunnel::Disposal& disposal, std::optional<std::int64_t> bytes) {
    const auto* removed = std::get_if<DisposalFunnel::Removed>(&disposal.outcome);
    if (!removed) return;
    const std::int64_t credited = disposal.creditedBytes(bytes);
    if (removed->departure == DisposalFunnel::Departure::inTrash) {
        addTrashed(credited);
    } else {
        addGone(credited);
    }
}

void DepartureSums::addGone(std::int64_t bytes, int items) {
    goneBytes += std::max<std::int64_t>(bytes, 0);
    goneItems += items;
}

void DepartureSums::addTrashed(std::int64_t bytes, int items) {
    trashedBytes += std::max<std::int64_t>(bytes, 0);
    trashedItems += items;
}

DepartureSums& DepartureSums::operator+=(const DepartureSums& other) {
    goneBytes += other.goneBytes;
    trashedBytes += other.trashedBytes;
    goneItems += other.goneItems;
    trashedItems += other.trashedItems;
    return *this;
}

namespace DepartureWording {

std::string sentence(const DepartureSums& sums) {
    const bool gone = sums.goneItems > 0 || sums.goneBytes > 0;
    const bool trashed = sums.trashedItems > 0 || sums.trashedBytes > 0;
    const std::string deleted = "Deleted " + formatByteCount(sums.goneBytes) + " for good";
    const std::string moved = formatByteCount(sums.trashedBytes) + " to the Trash";
    if (gone && trashed) return deleted + " \u00b7 moved " + moved;
    if (gone) return deleted;
    if (trashed) return "Moved " + moved;
    return "Nothing was removed";
}

std::string receipt(const DepartureSums& sums) {
    const bool trashed = sums.trashedItems > 0 || sums.trashedBytes > 0;
    if (trashed) return sentence(sums) + ". You can put it back in Files until you empty it.";
    if (sums.goneItems > 0 || sums.goneBytes > 0) return sentence(sums) + ". It can't be put back.";
    return sentence(sums) + ".";
}

}  // namespace DepartureWording

}  // namespace vantry
