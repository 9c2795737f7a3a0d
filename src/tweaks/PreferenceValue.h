#pragma once

#include "platform/PropertyList.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace vantry {

// The value of one key of another program's preferences: text, a Boolean, a
// 64-bit integer or a double. "No value" is an absent optional.
class PreferenceValue {
public:
    enum class Case { string, boolean, integer, real };  // "string", "bool", "int", "double"

    static PreferenceValue string(std::string value) { return PreferenceValue(Storage(std::in_place_index<0>, std::move(value))); }
    static PreferenceValue boolean(bool value) { return PreferenceValue(Storage(std::in_place_index<1>, value)); }
    static PreferenceValue integer(std::int64_t value) { return PreferenceValue(Storage(std::in_place_index<2>, value)); }
    static PreferenceValue real(double value) { return PreferenceValue(Storage(std::in_place_index<3>, value)); }

    // The reading of a stored value: a Boolean gives `bool`, an integer
    // number `int`, a floating-point number `double`, a string `string`;
    // no value and every other type give none.
    static std::optional<PreferenceValue> from(const std::optional<PropertyValue>& stored);

    // The stored form of a value.
    PropertyValue propertyValue() const;

    Case kind() const { return static_cast<Case>(storage_.index()); }
    const std::string* asString() const { return std::get_if<0>(&storage_); }
    const bool* asBool() const { return std::get_if<1>(&storage_); }
    const std::int64_t* asInt() const { return std::get_if<2>(&storage_); }
    const double* asDouble() const { return std::get_if<3>(&storage_); }

    // Same case and equal payloads (doubles by IEEE equality).
    friend bool operator==(const PreferenceValue&, const PreferenceValue&) = default;

private:
    using Storage = std::variant<std::string, bool, std::int64_t, double>;
    explicit PreferenceValue(Storage storage) : storage_(std::move(storage)) {}
    Storage storage_;
};

// The case name used by the stored JSON form.
const char* caseName(PreferenceValue::Case kind);

}  // namespace vantry

// {"<case>": {"_0": payload}}. Writing a non-finite double throws; reading
// throws on anything but exactly one recognised case with a payload of its type.
template <>
struct nlohmann::adl_serializer<vantry::PreferenceValue> {
    static void to_json(nlohmann::json& json, const vantry::PreferenceValue& value);
    static vantry::PreferenceValue from_json(const nlohmann::json& json);
};
