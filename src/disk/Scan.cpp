#include "disk/Scan.h"

#include "base/HashCombine.h"
#include "base/Text.h"

#include <algorithm>
#include <string_view>

namespace vantry {

namespace {

UUID builtInID(int number) {
    UUID id;
    id.bytes = {0x5C, 0xA0, 0x00, 0x03, 0x00, 0x00, 0x40, 0x00, 0xA0, 0x00, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(number)};
    return id;
}

Scan builtIn(int number, std::string name, ScanAttribute attribute, ScanComparator comparator, ScanValue value) {
    return Scan{builtInID(number),
                std::move(name),
                {},
                {Criterion{UUID::random(), attribute, comparator, std::move(value)}},
                ScanMatch::all,
                ScanOrigin::builtIn};
}

std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char byte : text) {
        hash ^= byte;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

}  // namespace

UUID Scan::stableID(const std::vector<Criterion>& criteria, const std::vector<DiskCategoryID>& places,
                    ScanMatch match) {
    std::vector<std::string> tokens;
    for (const auto& rule : criteria) {
        std::string token = label(rule.attribute) + " " + label(rule.comparator);
        if (takesValue(rule.comparator)) token += " " + ScanValue::text(rule.value);
        tokens.push_back(std::move(token));
    }
    std::ranges::sort(tokens);
    std::vector<std::string> names;
    for (auto place : places) names.emplace_back(rawValue(place));
    std::ranges::sort(names);
    tokens.insert(tokens.end(), names.begin(), names.end());
    tokens.emplace_back(match == ScanMatch::all ? "all" : "any");
    const std::string key = joinedWith(tokens, "|");

    const std::uint64_t first = fnv1a(key);
    const std::uint64_t second = fnv1a(key + "#2");
    UUID id;
    for (int index = 0; index < 8; ++index) {
        id.bytes[index] = static_cast<std::uint8_t>(first >> (56 - 8 * index));
        id.bytes[8 + index] = static_cast<std::uint8_t>(second >> (56 - 8 * index));
    }
    id.bytes[6] = static_cast<std::uint8_t>((id.bytes[6] & 0x0F) | 0x40);
    id.bytes[8] = static_cast<std::uint8_t>((id.bytes[8] & 0x3F) | 0x80);
    return id;
}

const Criterion* Scan::adjustableCriterion() const {
    auto found = std::ranges::find_if(criteria, [](const Criterion& rule) { return takesValue(rule.comparator); });
    return found == criteria.end() ? nullptr : &*found;
}

Scan Scan::adjusted(const ScanValue& value) const {
    const Criterion* adjustable = adjustableCriterion();
    if (adjustable == nullptr) return *this;
    const UUID target = adjustable->id;
    Scan result = *this;
    for (Criterion& rule : result.criteria) {
        if (rule.id == target) rule = Criterion::repaired(rule.id, rule.attribute, rule.comparator, value);
    }
    return result;
}

bool Scan::isSavable() const {
    if (isBlankRuleText(name)) return false;
    return std::ranges::all_of(criteria, [](const Criterion& rule) {
        if (!takesValue(rule.comparator)) return true;
        if (const std::string* kind = rule.value.asKind()) return !kind->empty();
        if (const std::string* text = rule.value.asText()) return !isBlankRuleText(*text);
        return true;
    });
}

Scan Scan::neverOpened() {
    return builtIn(1, "Never opened", ScanAttribute::lastOpened, ScanComparator::never, ScanValue::nothing());
}

Scan Scan::overAYearAgo(double yearSeconds) {
    return builtIn(2, "Last opened over a year ago", ScanAttribute::lastOpened, ScanComparator::before,
                   ScanValue::age(yearSeconds));
}

Scan Scan::bigFiles() {
    return builtIn(3, "Big files", ScanAttribute::size, ScanComparator::over, ScanValue::bytes(500'000'000));
}

Scan Scan::installersAlreadyUsed() {
    return builtIn(4, "Installers already used", ScanAttribute::alreadyUsedToInstall, ScanComparator::holds,
                   ScanValue::nothing());
}

Scan Scan::alsoInICloud() {
    return builtIn(5, "Also in the cloud", ScanAttribute::copyInICloud, ScanComparator::holds, ScanValue::nothing());
}

Scan Scan::wholeVolume() {
    UUID id;
    id.bytes = {0x5C, 0xA0, 0x00, 0x01, 0x00, 0x00, 0x40, 0x00, 0xA0, 0x00, 0, 0, 0, 0, 0, 1};
    return Scan{id, "Whole volume", {}, {}, ScanMatch::all, ScanOrigin::builtIn};
}

std::vector<Scan> Scan::placeScans(const std::vector<DiskCategoryID>& categories) {
    std::vector<Scan> scans;
    for (std::size_t ordinal = 0; ordinal < RawNames<DiskCategoryID>::names.size(); ++ordinal) {
        const auto category = static_cast<DiskCategoryID>(ordinal);
        if (isUnpooled(category) || std::ranges::find(categories, category) == categories.end()) continue;
        // The ordinal as the last twelve decimal digits of the id, as the stored form reads.
        UUID id;
        id.bytes = {0x5C, 0xA0, 0x00, 0x02, 0x00, 0x00, 0x40, 0x00, 0xA0, 0x00, 0, 0, 0, 0, 0,
                    static_cast<std::uint8_t>((ordinal / 10) << 4 | ordinal % 10)};
        scans.push_back(Scan{id, title(category), {category}, {}, ScanMatch::all, ScanOrigin::builtIn});
    }
    return scans;
}

}  // namespace vantry

std::size_t std::hash<vantry::Scan>::operator()(const vantry::Scan& scan) const {
    std::size_t seed = 0;
    vantry::hashInto(seed, scan.id);
    vantry::hashInto(seed, scan.name);
    vantry::hashInto(seed, scan.places.size());
    for (auto place : scan.places) vantry::hashInto(seed, std::string_view(vantry::rawValue(place)));
    vantry::hashInto(seed, scan.criteria.size());
    for (const auto& rule : scan.criteria) vantry::hashInto(seed, rule);
    vantry::hashInto(seed, std::string_view(vantry::rawValue(scan.match)));
    vantry::hashInto(seed, std::string_view(vantry::rawValue(scan.origin)));
    return seed;
}
