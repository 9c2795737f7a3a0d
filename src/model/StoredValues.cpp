#include "model/StoredValues.h"

namespace vantry {

std::optional<std::vector<std::string>> storedStringArray(const PreferenceDomain& store, const std::string& key) {
    auto value = store.object(key);
    if (!value || !value->isArray()) return std::nullopt;
    std::vector<std::string> strings;
    for (const auto& item : *value->asArray()) {
        const auto* text = item.asString();
        if (!text) return std::nullopt;
        strings.push_back(*text);
    }
    return strings;
}

std::optional<std::string> storedString(const PreferenceDomain& store, const std::string& key) {
    auto value = store.object(key);
    if (!value || !value->isString()) return std::nullopt;
    return *value->asString();
}

PropertyValue stringArrayValue(const std::vector<std::string>& strings) {
    PropertyValue::Array array;
    array.reserve(strings.size());
    for (const auto& text : strings) array.emplace_back(text);
    return PropertyValue(std::move(array));
}

}  // namespace vantry
