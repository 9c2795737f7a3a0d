#pragma once

#include "model/DiskCategoryID.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

enum class ScanAttribute;
enum class ScanComparator;

// The value a rule of a saved scan compares with. The case's index is its
// tag in the scan book's JSON form, so the order of `Case` is fixed.
class ScanValue {
public:
    enum class Case : std::uint8_t { bytes, age, count, kind, place, text, nothing };

    static ScanValue bytes(std::int64_t bytes);
    static ScanValue age(double seconds);
    static ScanValue count(std::int64_t times);
    // A file-kind identifier ("public.folder"); empty means none chosen.
    static ScanValue kind(std::string identifier);
    static ScanValue place(DiskCategoryID category);
    static ScanValue text(std::string text);
    static ScanValue nothing();

    Case valueCase() const { return case_; }

    // The payload of the matching case; nothing for any other case.
    std::optional<std::int64_t> asBytes() const;
    std::optional<double> asAge() const;
    std::optional<std::int64_t> asCount() const;
    const std::string* asKind() const;
    std::optional<DiskCategoryID> asPlace() const;
    const std::string* asText() const;

    // The value a rule with this attribute and comparator may hold: nothing
    // for a comparator that takes no value, the value itself when its case is
    // the one the attribute expects, else the attribute's default.
    ScanValue fitted(ScanAttribute attribute, ScanComparator comparator) const;

    // The words the user reads for a value: a formatted size, an age phrase,
    // a count phrase, the kind identifier or text as stored, the category's
    // title, "" for `nothing`. (The factory of the text case above takes a
    // string; this takes a value.)
    static std::string text(const ScanValue& value);
    // "a year ago", "N years ago", "a month ago", "N months ago".
    static std::string agePhrase(double seconds);
    // "once", "N times".
    static std::string countPhrase(std::int64_t count);
    // The menu of preset values for a byte size, age or count, with the
    // value in its numeric place when it is not a preset; empty otherwise.
    static std::vector<ScanValue> choices(const ScanValue& value);

    friend bool operator==(const ScanValue& a, const ScanValue& b);

private:
    explicit ScanValue(Case valueCase, std::int64_t integer = 0, double seconds = 0,
                       DiskCategoryID place = DiskCategoryID::other, std::string string = {})
        : case_(valueCase), integer_(integer), seconds_(seconds), place_(place), string_(std::move(string)) {}

    Case case_ = Case::nothing;
    std::int64_t integer_ = 0;  // bytes, count
    double seconds_ = 0;        // age
    DiskCategoryID place_ = DiskCategoryID::other;
    std::string string_;        // kind, text
};

// The value case the attribute's rules carry.
ScanValue::Case expectedCase(ScanAttribute attribute);

// The value a new rule with this attribute starts with.
ScanValue defaultValue(ScanAttribute attribute);

}  // namespace vantry

template <>
struct std::hash<vantry::ScanValue> {
    std::size_t operator()(const vantry::ScanValue& value) const;
};
