#pragma once

#include <cstdint>

namespace vantry {

// Reclaimed bytes split by how they are known: measured when the item went,
// or taken from the size the scan recorded.
struct CleanFreedBytes {
    std::int64_t measured = 0;
    std::int64_t estimated = 0;

    std::int64_t total() const { return measured + estimated; }

    CleanFreedBytes operator+(const CleanFreedBytes& other) const {
        return {measured + other.measured, estimated + other.estimated};
    }
    void addMeasured(std::int64_t bytes) { measured += bytes; }
    void addEstimated(std::int64_t bytes) { estimated += bytes; }

    friend bool operator==(const CleanFreedBytes&, const CleanFreedBytes&) = default;
};

}  // namespace vantry
