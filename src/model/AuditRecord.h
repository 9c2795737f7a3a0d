#pragma once

#include "base/Dates.h"

#include <nlohmann/json.hpp>

#include <expected>
#include <string>

namespace vantry {

// One line of the audit log: a destructive or reclaiming action the app took.
struct AuditRecord {
    Date when;
    std::string action;      // short identifier ("trash", "delete", "quit"...)
    std::string label;       // what was acted on, in the caller's words
    double sizeGB = 0;       // space or memory concerned; 0 when none applies
    bool restorable = false; // whether it can be undone
    std::string detail;      // often empty, never absent

    friend bool operator==(const AuditRecord&, const AuditRecord&) = default;
};

// `when` is stored as seconds since 2001-01-01 00:00:00 UTC, with fraction.

// The JSON object of a record with exactly its six keys.
nlohmann::ordered_json auditRecordJson(const AuditRecord& record);

enum class AuditRecordError { missingKey, wrongType };

// Decodes a record; every key is required, in any order.
std::expected<AuditRecord, AuditRecordError> auditRecordFromJson(const nlohmann::json& json);

}  // namespace vantry
