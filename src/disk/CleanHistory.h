#pragma once

#include "disk/CleanRecord.h"

#include <nlohmann/json_fwd.hpp>

#include <expected>
#include <optional>
#include <vector>

namespace vantry {

// The clean history: one record per finished clean, oldest first as loaded.
struct CleanHistory {
    std::vector<CleanRecord> records;

    friend bool operator==(const CleanHistory&, const CleanHistory&) = default;

    // The earliest finish of all records, wherever it stands in the list.
    std::optional<Date> firstCleanedAt() const;

    // The stored form: a bare JSON array of records, in list order.
    nlohmann::json toJSON() const;

    // The stored array, in stored order. A record naming a category, target
    // or evidence this version does not know is left out (and logged) so one
    // such record never costs the rest; any other damage fails the whole
    // history.
    static std::expected<CleanHistory, CleanRecordError> fromJSON(const nlohmann::json& json);
};

}  // namespace vantry
