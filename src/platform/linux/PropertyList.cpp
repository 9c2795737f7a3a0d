#include "platform/PropertyList.h"

#include "platform/AtomicFile.h"

#include <plist/plist.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>
#include <memory>

namespace vantry {

namespace {

// Property lists count dates from 2001-01-01T00:00:00Z.
constexpr std::int64_t kReferenceDateUnixSeconds = 978307200;

struct PlistDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

std::optional<PropertyValue> fromNode(plist_t node, int depth) {
    if (!node || depth > 512) return std::nullopt;
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            std::uint8_t value = 0;
            plist_get_bool_val(node, &value);
            return PropertyValue(value != 0);
        }
        case PLIST_UINT: {
            std::uint64_t value = 0;
            plist_get_uint_val(node, &value);
            return PropertyValue(static_cast<long long>(static_cast<std::int64_t>(value)));
        }
        case PLIST_REAL: {
            double value = 0;
            plist_get_real_val(node, &value);
            return PropertyValue(value);
        }
        case PLIST_STRING: {
            char* text = nullptr;
            plist_get_string_val(node, &text);
            std::string value = text ? text : "";
            std::free(text);
            return PropertyValue(std::move(value));
        }
        case PLIST_DATE: {
            std::int32_t seconds = 0;
            std::int32_t micros = 0;
            plist_get_date_val(node, &seconds, &micros);
            auto since = std::chrono::seconds(kReferenceDateUnixSeconds + seconds) + std::chrono::microseconds(micros);
            return PropertyValue(PropertyValue::Date(std::chrono::duration_cast<PropertyValue::Date::duration>(since)));
        }
        case PLIST_DATA: {
            char* bytes = nullptr;
            std::uint64_t length = 0;
            plist_get_data_val(node, &bytes, &length);
            PropertyValue::Data data(reinterpret_cast<std::uint8_t*>(bytes),
                                     reinterpret_cast<std::uint8_t*>(bytes) + length);
            std::free(bytes);
            return PropertyValue(std::move(data));
        }
        case PLIST_ARRAY: {
            PropertyValue::Array array;
            std::uint32_t count = plist_array_get_size(node);
            array.reserve(count);
            for (std::uint32_t index = 0; index < count; ++index) {
                if (auto item = fromNode(plist_array_get_item(node, index), depth + 1)) {
                    array.push_back(std::move(*item));
                }
            }
            return PropertyValue(std::move(array));
        }
        case PLIST_DICT: {
            PropertyValue::Dictionary dictionary;
            plist_dict_iter iterator = nullptr;
            plist_dict_new_iter(node, &iterator);
            while (iterator) {
                char* key = nullptr;
                plist_t item = nullptr;
                plist_dict_next_item(node, iterator, &key, &item);
                if (!key) break;
                std::string name = key;
                std::free(key);
                if (auto value = fromNode(item, depth + 1)) dictionary.emplace(std::move(name), std::move(*value));
            }
            std::free(iterator);
            return PropertyValue(std::move(dictionary));
        }
        default:
            return std::nullopt;  // keys, UIDs and unknown nodes carry no value for us
    }
}

plist_t toNode(const PropertyValue& value) {
    return std::visit(
        [](const auto& held) -> plist_t {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, bool>) {
                return plist_new_bool(held ? 1 : 0);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                return plist_new_uint(static_cast<std::uint64_t>(held));
            } else if constexpr (std::is_same_v<T, double>) {
                return plist_new_real(held);
            } else if constexpr (std::is_same_v<T, std::string>) {
                return plist_new_string(held.c_str());
            } else if constexpr (std::is_same_v<T, PropertyValue::Date>) {
                auto micros = std::chrono::duration_cast<std::chrono::microseconds>(held.time_since_epoch()).count();
                std::int64_t seconds = micros / 1000000;
                std::int64_t rest = micros % 1000000;
                if (rest < 0) {
                    rest += 1000000;
                    seconds -= 1;
                }
                std::int64_t relative = std::clamp<std::int64_t>(seconds - kReferenceDateUnixSeconds,
                                                                 std::numeric_limits<std::int32_t>::min(),
                                                                 std::numeric_limits<std::int32_t>::max());
                return plist_new_date(static_cast<std::int32_t>(relative), static_cast<std::int32_t>(rest));
            } else if constexpr (std::is_same_v<T, PropertyValue::Data>) {
                return plist_new_data(reinterpret_cast<const char*>(held.data()), held.size());
            } else if constexpr (std::is_same_v<T, PropertyValue::Array>) {
                plist_t array = plist_new_array();
                for (const auto& item : held) plist_array_append_item(array, toNode(item));
                return array;
            } else {
                plist_t dictionary = plist_new_dict();
                for (const auto& [key, item] : held) plist_dict_set_item(dictionary, key.c_str(), toNode(item));
                return dictionary;
            }
        },
        value.storage());
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

const PropertyValue* PropertyValue::find(std::string_view key) const {
    const auto* dictionary = asDictionary();
    if (!dictionary) return nullptr;
    auto found = dictionary->find(std::string(key));
    return found == dictionary->end() ? nullptr : &found->second;
}

std::optional<bool> PropertyValue::boolReading() const {
    if (const auto* value = asBool()) return *value;
    if (const auto* value = asInteger()) return *value != 0;
    if (const auto* value = asReal()) return *value != 0.0;
    if (const auto* value = asString()) {
        std::string text = lowered(*value);
        if (text == "yes" || text == "true") return true;
        if (text == "no" || text == "false") return false;
        char* end = nullptr;
        long long number = std::strtoll(text.c_str(), &end, 10);
        if (end != text.c_str()) return number != 0;
        return false;
    }
    return std::nullopt;
}

std::optional<std::int64_t> PropertyValue::integerReading() const {
    if (const auto* value = asInteger()) return *value;
    if (const auto* value = asBool()) return *value ? 1 : 0;
    if (const auto* value = asReal()) {
        if (!(*value == *value)) return 0;
        if (*value >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
        if (*value <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(*value);
    }
    if (const auto* value = asString()) {
        char* end = nullptr;
        long long number = std::strtoll(value->c_str(), &end, 10);
        return end != value->c_str() ? number : 0;
    }
    return std::nullopt;
}

std::optional<double> PropertyValue::doubleReading() const {
    if (const auto* value = asReal()) return *value;
    if (const auto* value = asInteger()) return static_cast<double>(*value);
    if (const auto* value = asBool()) return *value ? 1.0 : 0.0;
    if (const auto* value = asString()) {
        char* end = nullptr;
        double number = std::strtod(value->c_str(), &end);
        return end != value->c_str() ? number : 0.0;
    }
    return std::nullopt;
}

std::string_view userMessage(PropertyListError error) {
    switch (error) {
        case PropertyListError::unreadable: return "The property list could not be read.";
        case PropertyListError::malformed: return "The property list is damaged.";
        case PropertyListError::notWritable: return "The property list could not be written.";
    }
    return "The property list could not be read.";
}

std::expected<PropertyValue, PropertyListError> parsePropertyList(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        return std::unexpected(PropertyListError::malformed);
    }
    plist_t raw = nullptr;
    plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &raw);
    PlistPtr root(raw);
    if (!root) return std::unexpected(PropertyListError::malformed);
    auto value = fromNode(static_cast<plist_t>(root.get()), 0);
    if (!value) return std::unexpected(PropertyListError::malformed);
    return std::move(*value);
}

std::expected<PropertyValue, PropertyListError> readPropertyListFile(const std::string& path) {
    auto bytes = readWholeFile(path);
    if (!bytes) return std::unexpected(PropertyListError::unreadable);
    return parsePropertyList(*bytes);
}

std::string propertyListXml(const PropertyValue& value) {
    PlistPtr root(toNode(value));
    char* xml = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(static_cast<plist_t>(root.get()), &xml, &length);
    std::string text(xml ? xml : "", length);
    plist_to_xml_free(xml);
    return text;
}

std::expected<void, PropertyListError> writePropertyListFile(const std::string& path, const PropertyValue& value) {
    if (!writeFileAtomically(path, propertyListXml(value))) return std::unexpected(PropertyListError::notWritable);
    return {};
}

}  // namespace vantry
