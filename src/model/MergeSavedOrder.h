#pragma once

#include <unordered_set>
#include <vector>

namespace vantry {

// Reconciles a saved order with the items known now: the saved items in their
// order without repeats (unknown ones stay where they stand), then every
// known item the saved order lacks, in the known order.
template <class T, class Hash = std::hash<T>>
std::vector<T> mergeSavedOrder(const std::vector<T>& saved, const std::vector<T>& canonical) {
    std::vector<T> merged;
    std::unordered_set<T, Hash> seen;
    for (const T& item : saved) {
        if (seen.insert(item).second) merged.push_back(item);
    }
    for (const T& item : canonical) {
        if (seen.insert(item).second) merged.push_back(item);
    }
    return merged;
}

}  // namespace vantry
