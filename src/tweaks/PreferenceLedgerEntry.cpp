#include "tweaks/PreferenceLedgerEntry.h"

#include "model/InternetDateTime.h"

#include <nlohmann/json.hpp>

using vantry::PreferenceLedgerEntry;
using vantry::PreferenceValue;

namespace {

std::optional<PreferenceValue> optionalValue(const nlohmann::json& json, const char* name) {
    auto found = json.find(name);
    if (found == json.end() || found->is_null()) return std::nullopt;
    return found->get<PreferenceValue>();
}

const std::string& requiredString(const nlohmann::json& json, const char* name) {
    const auto& member = json.at(name);
    if (!member.is_string()) throw nlohmann::json::type_error::create(302, std::string(name) + " is not a string", &json);
    return member.get_ref<const std::string&>();
}

}  // namespace

void nlohmann::adl_serializer<PreferenceLedgerEntry>::to_json(nlohmann::json& json, const PreferenceLedgerEntry& entry) {
    // Built aside and moved in at the end: a value that cannot be written
    // throws, and `json` may be a value still being constructed, whose
    // members nothing would free.
    auto built = nlohmann::json::object();
    built["domain"] = entry.domain;
    built["key"] = entry.key;
    built["changedAt"] = vantry::formatInternetDateTime(entry.changedAt);
    if (entry.previousValue) built["previousValue"] = *entry.previousValue;
    if (entry.appliedValue) built["appliedValue"] = *entry.appliedValue;
    if (entry.putBackAt) built["putBackAt"] = vantry::formatInternetDateTime(*entry.putBackAt);
    json = std::move(built);
}

PreferenceLedgerEntry nlohmann::adl_serializer<PreferenceLedgerEntry>::from_json(const nlohmann::json& json) {
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "a ledger entry is an object", &json);
    PreferenceLedgerEntry entry;
    entry.domain = requiredString(json, "domain");
    entry.key = requiredString(json, "key");
    const std::string& date = requiredString(json, "changedAt");
    // Only the written form: UTC, whole seconds, "Z".
    auto parsed = date.ends_with('Z') ? vantry::parseInternetDateTime(date) : std::nullopt;
    if (!parsed) throw nlohmann::json::type_error::create(302, "changedAt is not an internet date-time", &json);
    entry.changedAt = *parsed;
    entry.previousValue = optionalValue(json, "previousValue");
    entry.appliedValue = optionalValue(json, "appliedValue");
    if (auto putBack = json.find("putBackAt"); putBack != json.end() && !putBack->is_null()) {
        const auto when = putBack->is_string() && putBack->get<std::string>().ends_with('Z')
                              ? vantry::parseInternetDateTime(putBack->get<std::string>())
                              : std::nullopt;
        if (!when) throw nlohmann::json::type_error::create(302, "putBackAt is not an internet date-time", &json);
        entry.putBackAt = *when;
    }
    return entry;
}
