#include "disk/ScanBook.h"

#include "base/HashCombine.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantry {

namespace {

using nlohmann::json;

constexpr const char* kPayloadKey = "_0";
// The key of each value case, in tag order.
constexpr std::array<std::string_view, 7> kCaseNames{"bytes", "age", "count", "kind", "place", "text", "nothing"};

// Carries a reading failure out of the nested readers to `decoded`.
struct Unreadable {
    ScanBookError error;
};

[[noreturn]] void fail(ScanBookError::Code code, std::string description) {
    throw Unreadable{ScanBookError{code, std::move(description)}};
}

const json& member(const json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end()) fail(ScanBookError::Code::missingKey, std::string("No value for the key \"") + key + "\".");
    return *found;
}

const json& objectAt(const json& object, const char* key) {
    const json& value = member(object, key);
    if (!value.is_object()) fail(ScanBookError::Code::typeMismatch, std::string("\"") + key + "\" is not an object.");
    return value;
}

const json& arrayAt(const json& object, const char* key) {
    const json& value = member(object, key);
    if (!value.is_array()) fail(ScanBookError::Code::typeMismatch, std::string("\"") + key + "\" is not an array.");
    return value;
}

std::string stringOf(const json& value, const char* what) {
    if (!value.is_string()) fail(ScanBookError::Code::typeMismatch, std::string(what) + " is not a string.");
    return value.get<std::string>();
}

std::int64_t integerOf(const json& value, const char* what) {
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return static_cast<std::int64_t>(value.get<std::uint64_t>());
    }
    if (value.is_number_float()) {
        // A whole number written with a fraction part still reads.
        const double number = value.get<double>();
        if (std::trunc(number) == number && number >= -9.2e18 && number <= 9.2e18) {
            return static_cast<std::int64_t>(number);
        }
    }
    fail(ScanBookError::Code::typeMismatch, std::string(what) + " is not a whole number in range.");
}

double numberOf(const json& value, const char* what) {
    if (!value.is_number()) fail(ScanBookError::Code::typeMismatch, std::string(what) + " is not a number.");
    return value.get<double>();
}

template <RawEnum E>
E raw(const json& value, const char* what) {
    auto decoded = enumFromRaw<E>(stringOf(value, what));
    if (!decoded) fail(ScanBookError::Code::unknownValue, std::string(what) + " names no known case.");
    return *decoded;
}

UUID identifier(const json& value, const char* what) {
    auto id = UUID::fromText(stringOf(value, what));
    if (!id) fail(ScanBookError::Code::badIdentifier, std::string(what) + " is not a UUID.");
    return *id;
}

ScanValue readValue(const json& value) {
    if (!value.is_object()) fail(ScanBookError::Code::typeMismatch, "A value is not an object.");
    std::optional<ScanValue::Case> found;
    int cases = 0;
    for (const auto& [key, inner] : value.items()) {
        // Keys that are no case name are ignored.
        auto at = std::ranges::find(kCaseNames, std::string_view(key));
        if (at == kCaseNames.end()) continue;
        ++cases;
        found = static_cast<ScanValue::Case>(at - kCaseNames.begin());
    }
    if (cases != 1) fail(ScanBookError::Code::typeMismatch, "Invalid number of keys found, expected one.");

    const json& inner = objectAt(value, kCaseNames[static_cast<std::size_t>(*found)].data());
    switch (*found) {
        case ScanValue::Case::bytes: return ScanValue::bytes(integerOf(member(inner, kPayloadKey), "A byte size"));
        case ScanValue::Case::age: return ScanValue::age(numberOf(member(inner, kPayloadKey), "An age"));
        case ScanValue::Case::count: return ScanValue::count(integerOf(member(inner, kPayloadKey), "A count"));
        case ScanValue::Case::kind: return ScanValue::kind(stringOf(member(inner, kPayloadKey), "A kind"));
        case ScanValue::Case::place: return ScanValue::place(raw<DiskCategoryID>(member(inner, kPayloadKey), "A place"));
        case ScanValue::Case::text: return ScanValue::text(stringOf(member(inner, kPayloadKey), "A text"));
        case ScanValue::Case::nothing: return ScanValue::nothing();
    }
    return ScanValue::nothing();
}

Criterion readCriterion(const json& value) {
    if (!value.is_object()) fail(ScanBookError::Code::typeMismatch, "A rule is not an object.");
    const UUID id = identifier(member(value, "id"), "A rule's id");
    const auto attribute = raw<ScanAttribute>(member(value, "attribute"), "A rule's attribute");
    const auto comparator = raw<ScanComparator>(member(value, "comparator"), "A rule's comparator");
    return Criterion::repaired(id, attribute, comparator, readValue(member(value, "value")));
}

Scan readScan(const json& value) {
    if (!value.is_object()) fail(ScanBookError::Code::typeMismatch, "A scan is not an object.");
    Scan scan;
    scan.id = identifier(member(value, "id"), "A scan's id");
    scan.name = stringOf(member(value, "name"), "A scan's name");
    for (const auto& place : arrayAt(value, "places")) scan.places.push_back(raw<DiskCategoryID>(place, "A place"));
    for (const auto& rule : arrayAt(value, "criteria")) scan.criteria.push_back(readCriterion(rule));
    scan.match = raw<ScanMatch>(member(value, "match"), "A scan's match");
    scan.origin = raw<ScanOrigin>(member(value, "origin"), "A scan's origin");
    return scan;
}

json valueJson(const ScanValue& value) {
    json inner = json::object();
    switch (value.valueCase()) {
        case ScanValue::Case::bytes: inner[kPayloadKey] = *value.asBytes(); break;
        case ScanValue::Case::age: inner[kPayloadKey] = *value.asAge(); break;
        case ScanValue::Case::count: inner[kPayloadKey] = *value.asCount(); break;
        case ScanValue::Case::kind: inner[kPayloadKey] = *value.asKind(); break;
        case ScanValue::Case::place: inner[kPayloadKey] = rawValue(*value.asPlace()); break;
        case ScanValue::Case::text: inner[kPayloadKey] = *value.asText(); break;
        case ScanValue::Case::nothing: break;
    }
    json object = json::object();
    object[std::string(kCaseNames[static_cast<std::size_t>(value.valueCase())])] = std::move(inner);
    return object;
}

json scanJson(const Scan& scan) {
    json criteria = json::array();
    for (const auto& rule : scan.criteria) {
        criteria.push_back({{"id", rule.id.text()},
                            {"attribute", rawValue(rule.attribute)},
                            {"comparator", rawValue(rule.comparator)},
                            {"value", valueJson(rule.value)}});
    }
    json places = json::array();
    for (auto place : scan.places) places.push_back(rawValue(place));
    return {{"id", scan.id.text()},         {"name", scan.name},
            {"places", std::move(places)}, {"criteria", std::move(criteria)},
            {"match", rawValue(scan.match)}, {"origin", rawValue(scan.origin)}};
}

}  // namespace

std::string ScanBookError::userMessage() const {
    switch (code) {
        case Code::notJSON: return "The saved scans file is not readable JSON.";
        case Code::notEncodable: return "A saved scan holds text that cannot be written.";
        default: return "The saved scans file is damaged: " + description;
    }
}

const ScanBook& ScanBook::empty() {
    static const ScanBook book;
    return book;
}

void ScanBook::save(const Scan& scan) {
    if (scan.origin == ScanOrigin::builtIn) return;
    auto same = std::ranges::find(yours, scan.id, &Scan::id);
    if (same != yours.end()) {
        *same = scan;
    } else {
        yours.push_back(scan);
    }
}

void ScanBook::adjust(const UUID& scan, const ScanValue& value, const std::optional<ScanValue>& builtInValue) {
    std::erase_if(adjustments, [&](const ScanAdjustment& adjustment) { return adjustment.scan == scan; });
    if (builtInValue && value == *builtInValue) return;
    adjustments.push_back(ScanAdjustment{scan, value});
}

std::unordered_map<UUID, ScanValue> ScanBook::adjustmentValues() const {
    std::unordered_map<UUID, ScanValue> table;
    for (const auto& adjustment : adjustments) table.insert_or_assign(adjustment.scan, adjustment.value);
    return table;
}

std::expected<std::string, ScanBookError> ScanBook::encoded() const {
    json scans = json::array();
    for (const auto& scan : yours) scans.push_back(scanJson(scan));
    json settings = json::array();
    for (const auto& adjustment : adjustments) {
        settings.push_back({{"scan", adjustment.scan.text()}, {"value", valueJson(adjustment.value)}});
    }
    const json book = {{"yours", std::move(scans)}, {"adjustments", std::move(settings)}};
    try {
        return book.dump(2);
    } catch (const json::exception& error) {
        return std::unexpected(ScanBookError{ScanBookError::Code::notEncodable, error.what()});
    }
}

std::expected<ScanBook, ScanBookError> ScanBook::decoded(std::string_view text) {
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) return std::unexpected(ScanBookError{ScanBookError::Code::notJSON, "Not JSON."});
    try {
        if (!root.is_object()) fail(ScanBookError::Code::typeMismatch, "The book is not an object.");
        ScanBook book;
        for (const auto& scan : arrayAt(root, "yours")) book.yours.push_back(readScan(scan));
        for (const auto& adjustment : arrayAt(root, "adjustments")) {
            if (!adjustment.is_object()) fail(ScanBookError::Code::typeMismatch, "An adjustment is not an object.");
            book.adjustments.push_back(ScanAdjustment{identifier(member(adjustment, "scan"), "An adjusted scan"),
                                                      readValue(member(adjustment, "value"))});
        }
        return book;
    } catch (const Unreadable& unreadable) {
        return std::unexpected(unreadable.error);
    }
}

}  // namespace vantry

std::size_t std::hash<vantry::ScanAdjustment>::operator()(const vantry::ScanAdjustment& adjustment) const {
    std::size_t seed = 0;
    vantry::hashInto(seed, adjustment.scan);
    vantry::hashInto(seed, adjustment.value);
    return seed;
}

std::size_t std::hash<vantry::ScanBook>::operator()(const vantry::ScanBook& book) const {
    std::size_t seed = 0;
    vantry::hashInto(seed, book.yours.size());
    for (const auto& scan : book.yours) vantry::hashInto(seed, scan);
    vantry::hashInto(seed, book.adjustments.size());
    for (const auto& adjustment : book.adjustments) vantry::hashInto(seed, adjustment);
    return seed;
}
