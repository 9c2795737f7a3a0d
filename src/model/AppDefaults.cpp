#include "model/AppDefaults.h"

#include <algorithm>

#include <atomic>
#include <mutex>

namespace vantry {

namespace {

std::mutex storeMutex;
std::shared_ptr<PreferenceDomain> chosenStore;

}  // namespace

std::shared_ptr<PreferenceDomain> AppDefaults::storePointer() {
    std::lock_guard lock(storeMutex);
    if (!chosenStore) chosenStore = PreferenceDomain::standard();
    return chosenStore;
}

PreferenceDomain& AppDefaults::store() { return *storePointer(); }

void AppDefaults::useTestSuite() {
    auto suite = PreferenceDomain::named(kTestSuite);
    suite->removeAll();
    std::lock_guard lock(storeMutex);
    chosenStore = std::move(suite);
}

bool AppDefaults::boolValue(const std::string& key, bool defaultValue) {
    auto value = store().object(key);
    if (!value) return defaultValue;
    return value->boolReading().value_or(false);
}

Date AppDefaults::storedDate(const std::string& key) {
    auto value = store().object(key);
    if (value && value->isDate()) return *value->asDate();
    return distantPast();
}

Date AppDefaults::reclogBaselineDate() { return storedDate("vantry.reclog.baselineDate"); }
Date AppDefaults::reclogLastCued() { return storedDate("vantry.reclog.lastCued"); }
Date AppDefaults::bestHealthDate() { return storedDate("vantry.bestHealth.date"); }

std::int64_t AppDefaults::keepFreeGB() {
    auto value = store().object("vantry.keepfree");
    auto reading = value ? value->integerReading() : std::nullopt;
    if (!reading) return 8;
    // The stepper only ever moves between 4 and 32; a stored value outside came from elsewhere.
    return std::clamp<std::int64_t>(*reading, 4, 32);
}

std::map<std::string, std::string> AppDefaults::stringDictionary(const std::string& key) {
    auto value = store().object(key);
    if (!value || !value->isDictionary()) return {};
    std::map<std::string, std::string> result;
    for (const auto& [name, item] : *value->asDictionary()) {
        const auto* text = item.asString();
        if (!text) continue;  // a value of another kind loses its own entry only
        result.emplace(name, *text);
    }
    return result;
}

std::map<std::string, std::string> AppDefaults::widgetSizes() { return stringDictionary("vantry.overview.widgetSize"); }
std::map<std::string, std::string> AppDefaults::widgetGrounds() {
    return stringDictionary("vantry.overview.widgetGround");
}

void AppDefaults::setHiddenWidgets(const std::optional<std::set<std::string>>& identifiers) {
    if (!identifiers) {
        store().remove("vantry.overview.widgetsHidden");
        return;
    }
    PropertyValue::Array array;
    for (const auto& identifier : *identifiers) array.emplace_back(identifier);
    store().set("vantry.overview.widgetsHidden", PropertyValue(std::move(array)));
}

void AppDefaults::migrateCardStyle() {
    auto& defaults = store();
    if (boolValue("vantry.cardStyleMigratedToFlat", false)) return;
    defaults.set("vantry.cardStyleMigratedToFlat", PropertyValue(true));
    auto style = defaults.object("vantry.cardStyle");
    if (style && style->asString() && *style->asString() == "liquid") {
        defaults.set("vantry.cardStyle", PropertyValue("flat"));
    }
}

}  // namespace vantry
