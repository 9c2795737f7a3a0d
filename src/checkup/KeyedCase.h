#pragma once

#include "base/RawEnum.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>

namespace vantry {

// The JSON form of an enumeration whose cases are objects: exactly one member
// named after the case, holding the case's payloads under "_0", "_1" (an
// empty object when it has none): {"warning":{}}.
inline constexpr const char* kKeyedCaseCountError = "Invalid number of keys found, expected one.";

template <RawEnum E>
nlohmann::json keyedCase(E value, nlohmann::json payload = nlohmann::json::object()) {
    nlohmann::json json = nlohmann::json::object();
    json[std::string(rawValue(value))] = std::move(payload);
    return json;
}

// The case an object names and its payload object. Members that name no case
// are ignored; none or more than one case is a type mismatch described as
// "Invalid number of keys found, expected one.".
template <RawEnum E>
std::pair<E, const nlohmann::json*> decodeKeyedCase(const nlohmann::json& json) {
    using Json = nlohmann::json;
    if (!json.is_object()) throw Json::type_error::create(302, "expected an object", &json);
    std::optional<E> found;
    const Json* payload = nullptr;
    int cases = 0;
    for (const auto& [key, value] : json.items()) {
        if (auto kind = enumFromRaw<E>(key)) {
            ++cases;
            found = kind;
            payload = &value;
        }
    }
    if (cases != 1) throw Json::type_error::create(302, kKeyedCaseCountError, &json);
    if (!payload->is_object()) throw Json::type_error::create(302, "expected an object", payload);
    return {*found, payload};
}

// A required text member of a payload or record.
inline std::string requiredString(const nlohmann::json& object, const char* key) {
    const auto& value = object.at(key);
    if (!value.is_string()) throw nlohmann::json::type_error::create(302, std::string(key) + " is not a text", &value);
    return value.get<std::string>();
}

// A required member of a raw-valued enumeration (its raw string).
template <RawEnum E>
E requiredRaw(const nlohmann::json& object, const char* key) {
    return object.at(key).template get<E>();
}

}  // namespace vantry
