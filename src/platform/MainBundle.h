#pragma once

#include "platform/PropertyList.h"

#include <optional>
#include <string>

namespace vantry {

// The running app's own bundle: its information dictionary (identifier,
// names, version) and the process name.
class MainBundle {
public:
    static constexpr const char* kBundleIdentifier = "com.dunmarrow.vantry";

    static PropertyValue::Dictionary infoDictionary();
    // "CFBundleIdentifier" when it holds text.
    static std::optional<std::string> bundleIdentifier();
    // The name the process runs under (the executable's file name).
    static std::string processName();

    // Tests replace the dictionary; nothing restores the built-in one.
    static void setInfoDictionaryForTesting(std::optional<PropertyValue::Dictionary> info);
};

}  // namespace vantry
