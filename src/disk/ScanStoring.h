#pragma once

#include "disk/ScanBook.h"

namespace vantry {

// Where the scan book lives between launches.
class ScanStoring {
public:
    virtual ~ScanStoring() = default;
    // The stored book, or the empty book; never fails.
    virtual ScanBook load() = 0;
    // Replaces the stored book; failures are logged, never passed on.
    virtual void save(const ScanBook& book) = 0;
};

}  // namespace vantry
