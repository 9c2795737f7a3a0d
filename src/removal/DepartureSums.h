#pragma once

#include "removal/DisposalFunnel.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vantry {

// What a set of removals came to, summed from how each item was read back
// after it left: bytes and items gone from the disk for good (deleted, or
// removed by the package system that owned them once its database confirms
// it), and bytes and items lying in the Trash. Only `goneBytes` is space
// freed; what is in the Trash is still on the disk.
struct DepartureSums {
    std::int64_t goneBytes = 0;
    std::int64_t trashedBytes = 0;
    int goneItems = 0;
    int trashedItems = 0;

    // One answer of the funnel, credited what the funnel read at the act,
    // else `bytes` when given (the caller's own measure), else the funnel's
    // estimate. Anything but a removal counts nowhere.
    void add(const DisposalFunnel::Disposal& disposal, std::optional<std::int64_t> bytes = std::nullopt);
    void addGone(std::int64_t bytes, int items = 1);
    void addTrashed(std::int64_t bytes, int items = 1);
    DepartureSums& operator+=(const DepartureSums& other);

    int items() const { return goneItems + trashedItems; }
    bool empty() const { return items() == 0 && goneBytes == 0 && trashedBytes == 0; }

    friend bool operator==(const DepartureSums&, const DepartureSums&) = default;
};

// The one wording of what removals came to, for every sentence, record and
// prompt that states it.
namespace DepartureWording {

// "Deleted 24 kB for good", "Moved 66 kB to the Trash", or both:
// "Deleted 37.7 MB for good · moved 15.7 MB to the Trash"; "Nothing was
// removed" when nothing went.
std::string sentence(const DepartureSums& sums);

// The sentence as a receipt ends it: what is in the Trash can be put back
// until the Trash is emptied; what was deleted for good alone cannot.
std::string receipt(const DepartureSums& sums);

}  // namespace DepartureWording

}  // namespace vantry
