#pragma once

#include "disk/Scan.h"
#include "disk/ScanValue.h"
#include "model/UUID.h"

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vantry {

// The dial setting of one (built-in) scan: the value chosen for its
// adjustable rule, kept as chosen and fitted only when applied.
struct ScanAdjustment {
    UUID scan;
    ScanValue value = ScanValue::nothing();

    friend bool operator==(const ScanAdjustment&, const ScanAdjustment&) = default;
};

// Why a scan book file could not be read. Nothing is taken from a partly
// good file.
struct ScanBookError {
    enum class Code {
        notJSON,       // the bytes are no JSON text
        missingKey,    // a required key is absent
        typeMismatch,  // a value of the wrong JSON type, or a value object without exactly one case
        unknownValue,  // a raw string that names no case
        badIdentifier, // a UUID that is not in the 8-4-4-4-12 form
        notEncodable,  // a text of the book is not valid UTF-8
    };
    Code code = Code::notJSON;
    std::string description;

    std::string userMessage() const;
};

// What the app keeps about saved scans across launches: the user's scans, in
// the order first saved, and the dial settings of built-in scans.
struct ScanBook {
    std::vector<Scan> yours;
    std::vector<ScanAdjustment> adjustments;

    static const ScanBook& empty();

    // Keeps a user or suggested scan: replaces the one with its id in place,
    // or appends it. A built-in scan is never kept.
    void save(const Scan& scan);
    // Records the dial setting of a scan as the newest one; moving the dial
    // back to the scan's built-in value (when given) leaves none behind.
    void adjust(const UUID& scan, const ScanValue& value, const std::optional<ScanValue>& builtInValue = std::nullopt);
    // The settings by scan id; of two for one scan the later wins.
    std::unordered_map<UUID, ScanValue> adjustmentValues() const;

    // The file form: one JSON object, pretty-printed with sorted keys, UUIDs
    // in upper case, values as {"bytes":{"_0":…}}. The same book always
    // gives the same bytes.
    std::expected<std::string, ScanBookError> encoded() const;
    // Reads the file form, repairing each rule; any missing key, wrong type,
    // unknown raw string or malformed UUID fails the whole book.
    static std::expected<ScanBook, ScanBookError> decoded(std::string_view json);

    friend bool operator==(const ScanBook&, const ScanBook&) = default;
};

}  // namespace vantry

template <>
struct std::hash<vantry::ScanAdjustment> {
    std::size_t operator()(const vantry::ScanAdjustment& adjustment) const;
};

template <>
struct std::hash<vantry::ScanBook> {
    std::size_t operator()(const vantry::ScanBook& book) const;
};
