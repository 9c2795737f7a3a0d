#pragma once

#include "clean/CleanRecord.h"

#include <nlohmann/json_fwd.hpp>

#include <expected>
#include <optional>
#include <vector>

namespace vantry {

// What the deletes recorded add up to: the bytes that left the disk for
// good, and the earliest delete's date (none before any).
struct DeletedSince {
    std::int64_t bytes = 0;
    std::optional<Date> since;
    friend bool operator==(const DeletedSince&, const DeletedSince&) = default;
};

// The clean history: one record per finished clean, oldest first as loaded.
struct CleanHistory {
    std::vector<CleanRecord> records;

    friend bool operator==(const CleanHistory&, const CleanHistory&) = default;

    // The earliest finish of all records, wherever it stands in the list.
    std::optional<Date> firstCleanedAt() const;
    // Every record's bytes, since the first.
    DeletedSince deletedSince() const;

    // The stored form: a bare JSON array of records, in list order.
    nlohmann::json toJSON() const;

    // A history read back, with how many records were left out of it.
    struct Loaded;

    // The stored array, in stored order. A record naming a category, target
    // or evidence this version does not know is left out (and logged) so one
    // such record never costs the rest; the store keeps its bytes aside when
    // `leftOut` says so. Any other damage fails the whole history.
    static std::expected<Loaded, CleanRecordError> fromJSON(const nlohmann::json& json);
};

struct CleanHistory::Loaded {
    CleanHistory history;
    int leftOut = 0;  // records of a newer version

    friend bool operator==(const Loaded&, const Loaded&) = default;
};

}  // namespace vantry
