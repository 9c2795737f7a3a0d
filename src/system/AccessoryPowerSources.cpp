/*
 * Turns raw power source descriptions into one charge per accessory. read() fetches the
 * descriptions, fromDescriptions() passes each through charge(), which drops those that are no
 * usable accessory, and fold() merges repeated reports of the same device. bluetoothAccessories()
 * then cuts the result down to name, percentage and warning level.
 */
#include "system/AccessoryPowerSources.h"

#include "system/DevicesLog.h"

#include <fmt/format.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cmath>
#include <map>

namespace vantry {

namespace {

// Trims white space and line breaks (Unicode) from both ends.
std::string trimmedWhitespace(const std::string& text) {
    // Indexes count UTF-16 units, while moveIndex32() steps by whole code points, so a surrogate
    // pair is not split. For " Mouse\n" start moves to 1 and end from 7 to 6, leaving "Mouse";
    // text made only of white space ends up empty.
    auto unicode = icu::UnicodeString::fromUTF8(text);
    int32_t start = 0;
    int32_t end = unicode.length();
    while (start < end && u_isUWhiteSpace(unicode.char32At(start))) start = unicode.moveIndex32(start, 1);
    while (end > start) {
        int32_t previous = unicode.moveIndex32(end, -1);
        if (!u_isUWhiteSpace(unicode.char32At(previous))) break;
        end = previous;
    }
    std::string out;
    unicode.tempSubStringBetween(start, end).toUTF8String(out);
    return out;
}

// The name by which sources without an identifier are matched: lower case,
// every white-space character removed (the devices page keys names the same way).
std::string deviceNameKey(const std::string& name) {
    auto unicode = icu::UnicodeString::fromUTF8(name);
    // The root locale keeps the key independent of the user's language, whose case rules could
    // differ. "My  Mouse" becomes "mymouse".
    unicode.toLower(icu::Locale::getRoot());
    icu::UnicodeString kept;
    for (int32_t index = 0; index < unicode.length(); index = unicode.moveIndex32(index, 1)) {
        UChar32 c = unicode.char32At(index);
        if (!u_isUWhiteSpace(c)) kept.append(c);
    }
    std::string out;
    kept.toUTF8String(out);
    return out;
}

// Scores 0 to 2 by how many optional facts a charge carries; fold() uses it to choose between
// duplicates.
int detail(const AccessoryPowerSources::Charge& charge) {
    return (charge.category ? 1 : 0) + (charge.lowWarnLevel ? 1 : 0);
}

}  // namespace

std::vector<AccessoryPowerSources::Charge> AccessoryPowerSources::read(std::string_view root) {
    return fromDescriptions(copyPowerSourcesByType(root));
}

std::vector<AccessoryPowerSources::Charge> AccessoryPowerSources::fromDescriptions(
    const std::optional<std::vector<PowerDictionary>>& descriptions) {
    // An absent list means the sources could not be read and is logged; a list that is present but
    // empty gives the same empty result silently.
    if (!descriptions) {
        devicesLog().notice("IOPSCopyPowerSourcesByType unavailable; accessory battery will not be read");
        return {};
    }
    std::vector<Charge> charges;
    for (const auto& description : *descriptions) {
        if (auto made = charge(description)) charges.push_back(std::move(*made));
    }
    return fold(charges);
}

std::optional<AccessoryPowerSources::Charge> AccessoryPowerSources::charge(const PowerDictionary& description) {
    if (description.empty()) return std::nullopt;
    // An accessory category admits the description whatever its type. Without one, a type is
    // required, and the computer's own battery and a UPS are turned away.
    if (!powerHasKey(description, "Accessory Category")) {
        auto type = powerString(description, "Type");
        if (!type || *type == "InternalBattery" || *type == "UPS") return std::nullopt;
    }
    auto rawName = powerString(description, "Name");
    if (!rawName) return std::nullopt;
    Charge charge;
    charge.name = trimmedWhitespace(*rawName);
    if (charge.name.empty()) return std::nullopt;
    // Only an explicit false rejects the source; a missing key compares unequal to false and
    // passes.
    if (powerBool(description, "Is Present") == false) return std::nullopt;

    auto current = powerInteger(description, "Current Capacity");
    auto maximum = powerInteger(description, "Max Capacity");
    // A maximum below 1 would mean dividing by zero or by a negative capacity.
    if (!current || !maximum || *maximum < 1) return std::nullopt;
    // Rounded to the nearest whole: 2 of 3 gives 67. The range is checked after rounding, so 1001
    // of 1000 still counts as 100 while 102 of 100 is dropped.
    auto percent = std::lround(static_cast<double>(*current) / static_cast<double>(*maximum) * 100.0);
    if (percent < 0 || percent > 100) return std::nullopt;
    charge.percent = static_cast<int>(percent);

    if (auto category = powerString(description, "Accessory Category"); category && !category->empty())
        charge.category = *category;
    charge.isCharging = powerBool(description, "Is Charging").value_or(false);
    if (auto level = powerInteger(description, "Low Warn Level")) charge.lowWarnLevel = static_cast<int>(*level);

    // Text, whole and real identifiers all become strings, so 42 and "42" match in fold(). A blank
    // text or another value type leaves the identifier unset, and the name is used instead.
    if (auto found = description.find("Accessory Identifier"); found != description.end()) {
        if (auto* text = std::get_if<std::string>(&found->second)) {
            auto trimmed = trimmedWhitespace(*text);
            if (!trimmed.empty()) charge.accessoryID = trimmed;
        } else if (auto* number = std::get_if<std::int64_t>(&found->second)) {
            charge.accessoryID = std::to_string(*number);
        } else if (auto* real = std::get_if<double>(&found->second)) {
            charge.accessoryID = fmt::format("{}", *real);
        }
    }
    return charge;
}

std::vector<AccessoryPowerSources::Charge> AccessoryPowerSources::fold(const std::vector<Charge>& charges) {
    std::vector<Charge> result;
    std::map<std::string, std::size_t> positions;
    for (const auto& charge : charges) {
        // The prefix keeps a name key apart from an identifier with the same text: a device named
        // "Mouse" without an identifier gets "name:mouse", not "mouse".
        auto key = charge.accessoryID ? *charge.accessoryID : "name:" + deviceNameKey(charge.name);
        // The size before the push is the index the new charge will get; for a known key the
        // stored index stays.
        auto [found, inserted] = positions.try_emplace(key, result.size());
        if (inserted) {
            result.push_back(charge);
        } else if (detail(charge) > detail(result[found->second])) {
            // The richer report replaces the whole entry but keeps its place, so order follows
            // first appearance. With equal scores the earlier one stays.
            result[found->second] = charge;
        }
    }
    return result;
}

std::vector<BluetoothAccessory> bluetoothAccessories(std::string_view root) {
    return bluetoothAccessories(AccessoryPowerSources::read(root));
}

std::vector<BluetoothAccessory> bluetoothAccessories(const std::vector<AccessoryPowerSources::Charge>& charges) {
    std::vector<BluetoothAccessory> accessories;
    for (const auto& charge : charges) accessories.push_back({charge.name, charge.percent, charge.lowWarnLevel});
    return accessories;
}

}  // namespace vantry
