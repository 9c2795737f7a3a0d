#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace vantry {

// Enumerations whose cases have a stored text form ("raw value") specialise
// RawNames with one name per case, in declaration order; the cases must be
// declared without explicit values.
//
//   enum class TempUnit { automatic, celsius, fahrenheit };
//   template <> struct RawNames<TempUnit> {
//       static constexpr std::array names{"auto", "celsius", "fahrenheit"};
//   };
template <class E>
struct RawNames;

template <class E>
concept RawEnum = std::is_enum_v<E> && requires { RawNames<E>::names.size(); };

template <RawEnum E>
constexpr std::string_view rawValue(E value) {
    auto index = static_cast<std::size_t>(std::to_underlying(value));
    return index < RawNames<E>::names.size() ? std::string_view(RawNames<E>::names[index]) : std::string_view();
}

// Exact, case-sensitive match of a raw value.
template <RawEnum E>
constexpr std::optional<E> enumFromRaw(std::string_view text) {
    for (std::size_t index = 0; index < RawNames<E>::names.size(); ++index) {
        if (text == RawNames<E>::names[index]) return static_cast<E>(index);
    }
    return std::nullopt;
}

template <RawEnum E>
constexpr auto allCases() {
    std::array<E, RawNames<E>::names.size()> cases{};
    for (std::size_t index = 0; index < cases.size(); ++index) cases[index] = static_cast<E>(index);
    return cases;
}

// JSON coding as the single raw string; decoding an unknown string throws
// (the caller decides the fallback).
template <RawEnum E>
void to_json(nlohmann::json& json, E value) {
    json = std::string(rawValue(value));
}

template <RawEnum E>
void from_json(const nlohmann::json& json, E& value) {
    if (!json.is_string()) throw nlohmann::json::type_error::create(302, "expected a string", &json);
    auto decoded = enumFromRaw<E>(json.get_ref<const std::string&>());
    if (!decoded) throw nlohmann::json::other_error::create(501, "unknown raw value", &json);
    value = *decoded;
}

}  // namespace vantry
