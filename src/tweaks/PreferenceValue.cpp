#include "tweaks/PreferenceValue.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <limits>

namespace vantry {
namespace {

constexpr std::array<const char*, 4> kCaseNames{"string", "bool", "int", "double"};

[[noreturn]] void mismatch(const nlohmann::json& json, const std::string& what) {
    throw nlohmann::json::type_error::create(302, what, &json);
}

}  // namespace

std::optional<PreferenceValue> PreferenceValue::from(const std::optional<PropertyValue>& stored) {
    if (!stored) return std::nullopt;
    if (const bool* value = stored->asBool()) return boolean(*value);
    if (const std::int64_t* value = stored->asInteger()) return integer(*value);
    if (const double* value = stored->asReal()) return real(*value);
    if (const std::string* value = stored->asString()) return string(*value);
    return std::nullopt;
}

PropertyValue PreferenceValue::propertyValue() const {
    return std::visit([](const auto& payload) { return PropertyValue(payload); }, storage_);
}

const char* caseName(PreferenceValue::Case kind) { return kCaseNames[static_cast<std::size_t>(kind)]; }

}  // namespace vantry

using vantry::PreferenceValue;
using vantry::kCaseNames;
using vantry::mismatch;

void nlohmann::adl_serializer<PreferenceValue>::to_json(nlohmann::json& json, const PreferenceValue& value) {
    nlohmann::json payload;
    switch (value.kind()) {
    case PreferenceValue::Case::string: payload = *value.asString(); break;
    case PreferenceValue::Case::boolean: payload = *value.asBool(); break;
    case PreferenceValue::Case::integer: payload = *value.asInt(); break;
    case PreferenceValue::Case::real:
        if (!std::isfinite(*value.asDouble())) mismatch(json, "a non-finite double cannot be written");
        payload = *value.asDouble();
        break;
    }
    json = nlohmann::json{{vantry::caseName(value.kind()), nlohmann::json{{"_0", payload}}}};
}

PreferenceValue nlohmann::adl_serializer<PreferenceValue>::from_json(const nlohmann::json& json) {
    if (!json.is_object()) mismatch(json, "a preference value is an object");
    std::optional<std::size_t> found;
    int recognised = 0;
    for (std::size_t index = 0; index < kCaseNames.size(); ++index) {
        if (json.contains(kCaseNames[index])) {
            found = index;
            ++recognised;
        }
    }
    if (recognised != 1) mismatch(json, "Invalid number of keys found, expected one.");

    const auto& inner = json.at(kCaseNames[*found]);
    if (!inner.is_object() || !inner.contains("_0")) mismatch(json, "missing _0");
    const auto& payload = inner.at("_0");
    switch (static_cast<PreferenceValue::Case>(*found)) {
    case PreferenceValue::Case::string:
        if (!payload.is_string()) mismatch(payload, "expected a string");
        return PreferenceValue::string(payload.get<std::string>());
    case PreferenceValue::Case::boolean:
        if (!payload.is_boolean()) mismatch(payload, "expected true or false");
        return PreferenceValue::boolean(payload.get<bool>());
    case PreferenceValue::Case::integer:
        if (payload.is_number_unsigned()) {
            if (payload.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                mismatch(payload, "the number does not fit in 64 bits");
            return PreferenceValue::integer(payload.get<std::int64_t>());
        } else if (payload.is_number_integer()) {
            return PreferenceValue::integer(payload.get<std::int64_t>());
        } else if (payload.is_number_float()) {
            double number = payload.get<double>();
            // A whole number written with a fraction part still reads, if it fits.
            if (std::trunc(number) != number || number < -9223372036854775808.0 || number >= 9223372036854775808.0)
                mismatch(payload, "expected a whole number");
            return PreferenceValue::integer(static_cast<std::int64_t>(number));
        }
        mismatch(payload, "expected a whole number");
    case PreferenceValue::Case::real:
        if (!payload.is_number()) mismatch(payload, "expected a number");
        return PreferenceValue::real(payload.get<double>());
    }
    mismatch(json, "unknown case");
}
