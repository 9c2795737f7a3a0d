#pragma once

#include "base/RawEnum.h"
#include "platform/PreferenceDomain.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// Readings of the shell's defaults that the typed helpers do not cover.

// The array under the key when it holds only strings; nothing otherwise
// (absent, another kind, or any member that is not a string).
std::optional<std::vector<std::string>> storedStringArray(const PreferenceDomain& store, const std::string& key);

// The string under the key, or nothing when absent or not a string.
std::optional<std::string> storedString(const PreferenceDomain& store, const std::string& key);

PropertyValue stringArrayValue(const std::vector<std::string>& strings);

// Raw names to cases, unknown names dropped, order and repeats kept.
template <RawEnum E>
std::vector<E> casesFromRaw(const std::vector<std::string>& names) {
    std::vector<E> cases;
    for (const auto& name : names) {
        if (auto value = enumFromRaw<E>(name)) cases.push_back(*value);
    }
    return cases;
}

template <RawEnum E, class Container>
std::vector<std::string> rawNames(const Container& cases) {
    std::vector<std::string> names;
    for (E value : cases) names.emplace_back(rawValue(value));
    return names;
}

}  // namespace vantry
