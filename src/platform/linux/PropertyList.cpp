#include "platform/PropertyList.h"

#include "base/Text.h"
#include "platform/AtomicFile.h"

#include <plist/plist.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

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


// libplist parses and frees nested containers recursively, so a crafted file
// nested a hundred thousand levels deep overflows the stack. The nesting is
// measured first, without recursion, and such files are refused.
constexpr std::size_t kDeepestNesting = 512;

bool xmlNestsTooDeep(std::string_view text) {
    std::size_t depth = 0;
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        std::size_t nameStart = at + 1;
        const bool closing = nameStart < text.size() && text[nameStart] == '/';
        if (closing) ++nameStart;
        std::size_t nameEnd = nameStart;
        while (nameEnd < text.size() && std::isalpha(static_cast<unsigned char>(text[nameEnd]))) ++nameEnd;
        const std::string_view name = text.substr(nameStart, nameEnd - nameStart);
        if (name != "array" && name != "dict") continue;
        const std::size_t tagEnd = text.find('>', nameEnd);
        if (tagEnd == std::string_view::npos) break;
        if (closing) {
            if (depth > 0) --depth;
        } else if (text[tagEnd - 1] != '/' && ++depth > kDeepestNesting) {
            return true;
        }
    }
    return false;
}

// The binary form: containers refer to other objects by index, and the
// parser follows every reference. The longest chain of references from the
// top object is measured with an explicit stack; a cycle counts as too deep.
bool binaryNestsTooDeep(std::string_view data) {
    if (data.size() < 8 + 32) return false;  // too short for libplist to accept
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const unsigned char* trailer = bytes + data.size() - 32;
    auto bigEndian = [](const unsigned char* at, std::size_t width) {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i) value = (value << 8) | at[i];
        return value;
    };
    const std::size_t offsetWidth = trailer[6];
    const std::size_t refWidth = trailer[7];
    const std::uint64_t count = bigEndian(trailer + 8, 8);
    const std::uint64_t top = bigEndian(trailer + 16, 8);
    const std::uint64_t tableAt = bigEndian(trailer + 24, 8);
    const std::uint64_t limit = data.size() - 32;
    if (offsetWidth == 0 || offsetWidth > 8 || refWidth == 0 || refWidth > 8 || count == 0 || top >= count ||
        tableAt >= limit || count > (limit - tableAt) / offsetWidth) {
        return false;  // libplist refuses these itself
    }
    // The references of a container; none for a scalar or a malformed entry.
    auto children = [&](std::uint64_t index) {
        std::vector<std::uint64_t> out;
        std::uint64_t at = bigEndian(bytes + tableAt + index * offsetWidth, offsetWidth);
        if (at >= limit) return out;
        const unsigned kind = bytes[at] >> 4;
        if (kind != 0xA && kind != 0xC && kind != 0xD) return out;
        std::uint64_t length = bytes[at] & 0x0F;
        ++at;
        if (length == 0x0F) {
            if (at >= limit || (bytes[at] >> 4) != 0x1) return out;
            const std::size_t width = std::size_t{1} << (bytes[at] & 0x0F);
            if (width > 8 || at + 1 + width > limit) return out;
            length = bigEndian(bytes + at + 1, width);
            at += 1 + width;
        }
        if (length > (limit - at) / refWidth / (kind == 0xD ? 2 : 1)) return out;
        const std::uint64_t refs = kind == 0xD ? length * 2 : length;
        for (std::uint64_t i = 0; i < refs; ++i) {
            const std::uint64_t child = bigEndian(bytes + at + i * refWidth, refWidth);
            if (child < count) out.push_back(child);
        }
        return out;
    };
    enum : std::uint8_t { unseen, onPath, finished };
    std::vector<std::uint8_t> state(count, unseen);
    std::vector<std::uint16_t> height(count, 0);
    struct Frame {
        std::uint64_t object;
        std::vector<std::uint64_t> next;
        std::size_t at = 0;
    };
    std::vector<Frame> path;
    path.push_back({top, children(top)});
    state[top] = onPath;
    while (!path.empty()) {
        Frame& frame = path.back();
        if (frame.at == frame.next.size()) {
            std::uint16_t tallest = 0;
            for (std::uint64_t child : frame.next) tallest = std::max(tallest, height[child]);
            height[frame.object] = static_cast<std::uint16_t>(tallest + 1);
            if (height[frame.object] > kDeepestNesting) return true;
            state[frame.object] = finished;
            path.pop_back();
            continue;
        }
        const std::uint64_t child = frame.next[frame.at++];
        if (state[child] == onPath) return true;
        if (state[child] == finished) continue;
        state[child] = onPath;
        path.push_back({child, children(child)});
    }
    return false;
}

bool nestsTooDeep(std::string_view bytes) {
    if (bytes.starts_with("bplist")) return binaryNestsTooDeep(bytes);
    return xmlNestsTooDeep(bytes);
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
        // The leading number in the C locale's way, whatever the process's
        // locale (strtod would stop at the point under de_DE).
        std::string_view text = *value;
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
        const auto number = leadingDecimalNumber(text);
        return number ? number->value : 0.0;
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
    if (nestsTooDeep(bytes)) return std::unexpected(PropertyListError::malformed);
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
