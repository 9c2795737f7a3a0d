/*
 * Replaces one slot's totals and sums all slots under one lock; an index out of range stores
 * nothing.
 */
#include "files/InventoryResult.h"

namespace vantry {

WalkTally::Sum WalkTally::set(std::size_t index, std::int64_t bytes, int files) {
    std::lock_guard lock(mutex_);
    if (index < slots_.size()) slots_[index] = Sum{bytes, files};
    Sum sum;
    for (const auto& slot : slots_) {
        sum.bytes += slot.bytes;
        sum.files += slot.files;
    }
    return sum;
}

}  // namespace vantry
