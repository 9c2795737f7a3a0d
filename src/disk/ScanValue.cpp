#include "disk/ScanValue.h"

#include "base/CountWording.h"
#include "base/HashCombine.h"
#include "disk/ScanAttribute.h"
#include "disk/ScanComparator.h"
#include "files/DiskFormat.h"

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

constexpr double kYearSeconds = 31'536'000;   // 365 days
constexpr double kMonthSeconds = 2'592'000;   // 30 days
constexpr double kYearThreshold = 0.95;

constexpr std::int64_t kBytePresets[] = {100'000'000, 500'000'000, 1'000'000'000, 5'000'000'000, 10'000'000'000};
constexpr double kAgePresets[] = {15'768'000, 31'536'000, 63'072'000, 157'680'000};
constexpr std::int64_t kCountPresets[] = {1, 3, 5, 10};

// Two years: the age a new last-opened rule starts with.
constexpr double kDefaultAgeSeconds = 63'072'000;
constexpr std::int64_t kDefaultBytes = 500'000'000;
constexpr std::int64_t kDefaultCount = 3;

// Halves away from zero; inputs are preset or dialled ages, so a value that
// is not a number only needs to stay defined.
std::int64_t roundedWhole(double value) { return std::isfinite(value) ? std::llround(value) : 0; }

double magnitude(const ScanValue& value) {
    switch (value.valueCase()) {
        case ScanValue::Case::bytes: return static_cast<double>(*value.asBytes());
        case ScanValue::Case::age: return *value.asAge();
        case ScanValue::Case::count: return static_cast<double>(*value.asCount());
        default: return 0;
    }
}

}  // namespace

ScanValue ScanValue::bytes(std::int64_t bytes) { return ScanValue(Case::bytes, bytes); }
ScanValue ScanValue::age(double seconds) { return ScanValue(Case::age, 0, seconds); }
ScanValue ScanValue::count(std::int64_t times) { return ScanValue(Case::count, times); }
ScanValue ScanValue::kind(std::string identifier) {
    return ScanValue(Case::kind, 0, 0, DiskCategoryID::other, std::move(identifier));
}
ScanValue ScanValue::place(DiskCategoryID category) { return ScanValue(Case::place, 0, 0, category); }
ScanValue ScanValue::text(std::string text) { return ScanValue(Case::text, 0, 0, DiskCategoryID::other, std::move(text)); }
ScanValue ScanValue::nothing() { return ScanValue(Case::nothing); }

std::optional<std::int64_t> ScanValue::asBytes() const {
    return case_ == Case::bytes ? std::optional(integer_) : std::nullopt;
}
std::optional<double> ScanValue::asAge() const { return case_ == Case::age ? std::optional(seconds_) : std::nullopt; }
std::optional<std::int64_t> ScanValue::asCount() const {
    return case_ == Case::count ? std::optional(integer_) : std::nullopt;
}
const std::string* ScanValue::asKind() const { return case_ == Case::kind ? &string_ : nullptr; }
std::optional<DiskCategoryID> ScanValue::asPlace() const {
    return case_ == Case::place ? std::optional(place_) : std::nullopt;
}
const std::string* ScanValue::asText() const { return case_ == Case::text ? &string_ : nullptr; }

bool operator==(const ScanValue& a, const ScanValue& b) {
    if (a.case_ != b.case_) return false;
    switch (a.case_) {
        case ScanValue::Case::bytes:
        case ScanValue::Case::count: return a.integer_ == b.integer_;
        case ScanValue::Case::age: return a.seconds_ == b.seconds_;
        case ScanValue::Case::kind:
        case ScanValue::Case::text: return a.string_ == b.string_;
        case ScanValue::Case::place: return a.place_ == b.place_;
        case ScanValue::Case::nothing: return true;
    }
    return false;
}

std::string ScanValue::text(const ScanValue& value) {
    switch (value.case_) {
        case Case::bytes: return diskByteFormatter().string(std::max<std::int64_t>(value.integer_, 0));
        case Case::age: return agePhrase(value.seconds_);
        case Case::count: return countPhrase(value.integer_);
        case Case::kind:
        case Case::text: return value.string_;
        case Case::place: return title(value.place_);
        case Case::nothing: return {};
    }
    return {};
}

std::string ScanValue::agePhrase(double seconds) {
    const double years = seconds / kYearSeconds;
    if (years >= kYearThreshold) {
        const std::int64_t whole = roundedWhole(years);
        return formatCountMessage("{count, plural, =1 {a year ago} other {# years ago}}",
                                  std::max<std::int64_t>(whole, 1));
    }
    const std::int64_t months = roundedWhole(seconds / kMonthSeconds);
    return formatCountMessage("{count, plural, =1 {a month ago} other {# months ago}}",
                              std::max<std::int64_t>(months, 1));
}

std::string ScanValue::countPhrase(std::int64_t count) {
    return formatCountMessage("{count, plural, =1 {once} other {# times}}", count);
}

std::vector<ScanValue> ScanValue::choices(const ScanValue& value) {
    std::vector<ScanValue> presets;
    switch (value.case_) {
        case Case::bytes:
            for (auto bytes : kBytePresets) presets.push_back(ScanValue::bytes(bytes));
            break;
        case Case::age:
            for (auto seconds : kAgePresets) presets.push_back(ScanValue::age(seconds));
            break;
        case Case::count:
            for (auto times : kCountPresets) presets.push_back(ScanValue::count(times));
            break;
        default: return presets;
    }
    if (std::ranges::find(presets, value) != presets.end()) return presets;
    presets.insert(presets.begin(), value);
    std::ranges::stable_sort(presets, {}, magnitude);
    return presets;
}

ScanValue ScanValue::fitted(ScanAttribute attribute, ScanComparator comparator) const {
    if (!takesValue(comparator)) return nothing();
    if (valueCase() == expectedCase(attribute)) return *this;
    return defaultValue(attribute);
}

ScanValue::Case expectedCase(ScanAttribute attribute) {
    switch (attribute) {
        case ScanAttribute::size: return ScanValue::Case::bytes;
        case ScanAttribute::lastOpened: return ScanValue::Case::age;
        case ScanAttribute::timesOpened: return ScanValue::Case::count;
        case ScanAttribute::kind: return ScanValue::Case::kind;
        case ScanAttribute::name: return ScanValue::Case::text;
        case ScanAttribute::whereItLives: return ScanValue::Case::place;
        case ScanAttribute::alreadyUsedToInstall:
        case ScanAttribute::copyInICloud: return ScanValue::Case::nothing;
    }
    return ScanValue::Case::nothing;
}

ScanValue defaultValue(ScanAttribute attribute) {
    switch (attribute) {
        case ScanAttribute::size: return ScanValue::bytes(kDefaultBytes);
        case ScanAttribute::lastOpened: return ScanValue::age(kDefaultAgeSeconds);
        case ScanAttribute::timesOpened: return ScanValue::count(kDefaultCount);
        case ScanAttribute::kind: return ScanValue::kind("");
        case ScanAttribute::name: return ScanValue::text("");
        case ScanAttribute::whereItLives: return ScanValue::place(DiskCategoryID::downloads);
        case ScanAttribute::alreadyUsedToInstall:
        case ScanAttribute::copyInICloud: return ScanValue::nothing();
    }
    return ScanValue::nothing();
}

}  // namespace vantry

std::size_t std::hash<vantry::ScanValue>::operator()(const vantry::ScanValue& value) const {
    using Case = vantry::ScanValue::Case;
    std::size_t seed = 0;
    vantry::hashInto(seed, static_cast<int>(value.valueCase()));
    switch (value.valueCase()) {
        case Case::bytes: vantry::hashInto(seed, *value.asBytes()); break;
        case Case::count: vantry::hashInto(seed, *value.asCount()); break;
        case Case::age: {
            double seconds = *value.asAge();
            vantry::hashInto(seed, seconds == 0 ? 0.0 : seconds);  // -0 and +0 are equal
            break;
        }
        case Case::place: vantry::hashInto(seed, std::string_view(vantry::rawValue(*value.asPlace()))); break;
        case Case::kind: vantry::hashInto(seed, *value.asKind()); break;
        case Case::text: vantry::hashInto(seed, *value.asText()); break;
        case Case::nothing: break;
    }
    return seed;
}
