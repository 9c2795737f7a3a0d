#pragma once

#include "base/Dates.h"
#include "platform/PreferenceDomain.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace vantry {

// The one place that decides which defaults store the app reads and writes,
// with the typed accessors for keys that need a default, a fallback or a
// one-time migration.
class AppDefaults {
public:
    static constexpr const char* kTestSuite = "com.dunmarrow.vantry.tests";

    // The shared store: the app's own domain, or the test suite once a test
    // executable has chosen it.
    static PreferenceDomain& store();
    static std::shared_ptr<PreferenceDomain> storePointer();

    // Chosen explicitly by test executables before anything reads the store:
    // wipes the suite so every run starts empty and uses it from then on.
    static void useTestSuite();

    // The stored Boolean reading when the key holds any object, else the default.
    static bool boolValue(const std::string& key, bool defaultValue);

    static Date reclogBaselineDate();
    static Date reclogLastCued();
    static Date bestHealthDate();
    static std::int64_t keepFreeGB();
    static std::map<std::string, std::string> widgetSizes();
    static std::map<std::string, std::string> widgetGrounds();
    static void setHiddenWidgets(const std::optional<std::set<std::string>>& identifiers);
    static void migrateCardStyle();

    // The text entries of the dictionary under the key (others dropped one
    // by one); empty when the key holds no dictionary.
    static std::map<std::string, std::string> stringDictionary(const std::string& key);
    // The date under the key, or the distant past.
    static Date storedDate(const std::string& key);
};

}  // namespace vantry
