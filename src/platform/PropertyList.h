#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vantry {

// One property-list value: the shape of user defaults, Info.plist files and
// other apps' preference domains.
class PropertyValue {
public:
    using Array = std::vector<PropertyValue>;
    using Dictionary = std::map<std::string, PropertyValue>;
    using Date = std::chrono::system_clock::time_point;
    using Data = std::vector<std::uint8_t>;
    using Storage = std::variant<bool, std::int64_t, double, std::string, Date, Data, Array, Dictionary>;

    PropertyValue() : storage_(Dictionary{}) {}
    PropertyValue(bool value) : storage_(value) {}
    PropertyValue(int value) : storage_(static_cast<std::int64_t>(value)) {}
    PropertyValue(long value) : storage_(static_cast<std::int64_t>(value)) {}
    PropertyValue(long long value) : storage_(static_cast<std::int64_t>(value)) {}
    PropertyValue(double value) : storage_(value) {}
    PropertyValue(std::string value) : storage_(std::move(value)) {}
    PropertyValue(const char* value) : storage_(std::string(value)) {}
    PropertyValue(std::string_view value) : storage_(std::string(value)) {}
    PropertyValue(Date value) : storage_(value) {}
    PropertyValue(Data value) : storage_(std::move(value)) {}
    PropertyValue(Array value) : storage_(std::move(value)) {}
    PropertyValue(Dictionary value) : storage_(std::move(value)) {}

    const Storage& storage() const { return storage_; }

    bool isBool() const { return std::holds_alternative<bool>(storage_); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(storage_); }
    bool isReal() const { return std::holds_alternative<double>(storage_); }
    bool isNumber() const { return isInteger() || isReal(); }
    bool isString() const { return std::holds_alternative<std::string>(storage_); }
    bool isDate() const { return std::holds_alternative<Date>(storage_); }
    bool isData() const { return std::holds_alternative<Data>(storage_); }
    bool isArray() const { return std::holds_alternative<Array>(storage_); }
    bool isDictionary() const { return std::holds_alternative<Dictionary>(storage_); }

    const bool* asBool() const { return std::get_if<bool>(&storage_); }
    const std::int64_t* asInteger() const { return std::get_if<std::int64_t>(&storage_); }
    const double* asReal() const { return std::get_if<double>(&storage_); }
    const std::string* asString() const { return std::get_if<std::string>(&storage_); }
    const Date* asDate() const { return std::get_if<Date>(&storage_); }
    const Data* asData() const { return std::get_if<Data>(&storage_); }
    const Array* asArray() const { return std::get_if<Array>(&storage_); }
    const Dictionary* asDictionary() const { return std::get_if<Dictionary>(&storage_); }
    Array* asArray() { return std::get_if<Array>(&storage_); }
    Dictionary* asDictionary() { return std::get_if<Dictionary>(&storage_); }

    // A dictionary member, or nullptr (also when this is not a dictionary).
    const PropertyValue* find(std::string_view key) const;

    // The readings user defaults give: a Boolean from a Boolean, a number
    // (non-zero) or the strings "YES"/"true"/"1" (any case); an integer from
    // a number (truncated), a Boolean or a numeric string; a double likewise.
    std::optional<bool> boolReading() const;
    std::optional<std::int64_t> integerReading() const;
    std::optional<double> doubleReading() const;

    friend bool operator==(const PropertyValue&, const PropertyValue&) = default;

private:
    Storage storage_;
};

enum class PropertyListError { unreadable, malformed, notWritable };

std::string_view userMessage(PropertyListError error);

// Parses XML or binary property-list bytes.
std::expected<PropertyValue, PropertyListError> parsePropertyList(std::string_view bytes);

// Reads an XML or binary property-list file.
std::expected<PropertyValue, PropertyListError> readPropertyListFile(const std::string& path);

// The XML form of a value.
std::string propertyListXml(const PropertyValue& value);

// Writes the XML form atomically (mode 0600).
std::expected<void, PropertyListError> writePropertyListFile(const std::string& path, const PropertyValue& value);

}  // namespace vantry
