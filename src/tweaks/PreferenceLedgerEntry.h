#pragma once

#include "base/Dates.h"
#include "tweaks/PreferenceValue.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

namespace vantry {

// One requested write: the key and its new value; none removes the key so
// its owner falls back to the desktop's default.
struct PreferenceChange {
    std::string key;
    std::optional<PreferenceValue> value;

    friend bool operator==(const PreferenceChange&, const PreferenceChange&) = default;
};

// What the change ledger remembers of one key the app changed: the value it
// held before the app's first change (none when it was unset) and the value
// written last (none after a removal, and between recording and writing).
struct PreferenceLedgerEntry {
    std::string domain;
    std::string key;
    std::optional<PreferenceValue> previousValue;
    std::optional<PreferenceValue> appliedValue;
    Date changedAt{};
    // When the desktop put the key back (it no longer holds `appliedValue`,
    // read after the desktop told of a change): the change is no longer
    // Vantry's. None while it holds what Vantry wrote.
    std::optional<Date> putBackAt;

    // The domain, ".", and the key: for display and row keys only. Two
    // different pairs can share it, so the ledger matches on the pair.
    std::string id() const { return domain + "." + key; }
    bool sameKey(const std::string& otherDomain, const std::string& otherKey) const {
        return domain == otherDomain && key == otherKey;
    }

    friend bool operator==(const PreferenceLedgerEntry&, const PreferenceLedgerEntry&) = default;
};

}  // namespace vantry

// {"appliedValue", "changedAt", "domain", "key", "previousValue",
// "putBackAt"}, the values and the put-back date omitted when absent (null
// reads as absent) and the dates internet date-times with whole seconds. Reading throws on a missing member, a
// malformed value or a date in another form; writing a non-finite double throws.
template <>
struct nlohmann::adl_serializer<vantry::PreferenceLedgerEntry> {
    static void to_json(nlohmann::json& json, const vantry::PreferenceLedgerEntry& entry);
    static vantry::PreferenceLedgerEntry from_json(const nlohmann::json& json);
};
