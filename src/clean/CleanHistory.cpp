#include "clean/CleanHistory.h"

#include "platform/Log.h"

#include <nlohmann/json.hpp>

namespace vantry {

std::optional<Date> CleanHistory::firstCleanedAt() const {
    std::optional<Date> first;
    for (const auto& record : records) {
        if (!first || record.finishedAt < *first) first = record.finishedAt;
    }
    return first;
}

DeletedSince CleanHistory::deletedSince() const {
    DeletedSince total;
    for (const auto& record : records) total.bytes += record.bytesRemoved;
    total.since = firstCleanedAt();
    return total;
}

nlohmann::json CleanHistory::toJSON() const {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& record : records) array.push_back(record.toJSON());
    return array;
}

std::expected<CleanHistory::Loaded, CleanRecordError> CleanHistory::fromJSON(const nlohmann::json& json) {
    if (!json.is_array()) return std::unexpected(CleanRecordError::malformed);
    CleanHistory history;
    history.records.reserve(json.size());
    int skipped = 0;
    for (const auto& element : json) {
        auto record = CleanRecord::fromJSON(element);
        if (record) {
            history.records.push_back(std::move(*record));
        } else if (record.error() == CleanRecordError::unknownRawValue) {
            ++skipped;
        } else {
            return std::unexpected(record.error());
        }
    }
    if (skipped > 0) {
        Log("disk").error("clean history: {} record(s) name a value this version does not know; left out", skipped);
    }
    return Loaded{std::move(history), skipped};
}

}  // namespace vantry
