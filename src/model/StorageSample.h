#pragma once

#include "base/Dates.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <vector>

namespace vantry {

// The startup volume's free space at one moment. JSON: {"at": internet
// date-time, "freeBytes": integer}.
struct StorageSample {
    Date at{};
    std::int64_t freeBytes = 0;

    friend bool operator==(const StorageSample&, const StorageSample&) = default;
};

// Oldest first; equal dates keep their order.
void sortedByDate(std::vector<StorageSample>& samples);

void to_json(nlohmann::json& json, const StorageSample& sample);
void from_json(const nlohmann::json& json, StorageSample& sample);

}  // namespace vantry
