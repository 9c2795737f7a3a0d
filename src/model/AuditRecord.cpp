#include "model/AuditRecord.h"

#include <cmath>

namespace vantry {

nlohmann::ordered_json auditRecordJson(const AuditRecord& record) {
    nlohmann::ordered_json json;
    json["when"] = secondsSinceReferenceDate(record.when);
    json["action"] = record.action;
    json["label"] = record.label;
    json["sizeGB"] = record.sizeGB;
    json["restorable"] = record.restorable;
    json["detail"] = record.detail;
    return json;
}

std::expected<AuditRecord, AuditRecordError> auditRecordFromJson(const nlohmann::json& json) {
    if (!json.is_object()) return std::unexpected(AuditRecordError::wrongType);
    for (const char* key : {"when", "action", "label", "sizeGB", "restorable", "detail"}) {
        if (!json.contains(key)) return std::unexpected(AuditRecordError::missingKey);
    }
    const auto& when = json["when"];
    const auto& sizeGB = json["sizeGB"];
    if (!when.is_number() || !sizeGB.is_number() || !json["action"].is_string() || !json["label"].is_string() ||
        !json["restorable"].is_boolean() || !json["detail"].is_string()) {
        return std::unexpected(AuditRecordError::wrongType);
    }
    AuditRecord record;
    record.when = dateFromReferenceSeconds(when.get<double>());
    record.action = json["action"].get<std::string>();
    record.label = json["label"].get<std::string>();
    record.sizeGB = sizeGB.get<double>();
    record.restorable = json["restorable"].get<bool>();
    record.detail = json["detail"].get<std::string>();
    return record;
}

}  // namespace vantry
