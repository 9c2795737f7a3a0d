#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <optional>
#include <string_view>

namespace vantry {

// The settings panes a finding can point the user to, in their fixed order;
// the raw value is the case name, and JSON is that string.
enum class SettingsPane {
    privacyAndSecurity,
    storage,
    loginItems,
    notifications,
    network,
    sharing,
    softwareUpdate,
    timeMachine,
    dateAndTime,
    profiles,
    systemExtensions,
    battery,
    spotlight,
    lockScreen,
    startupDisk,
};

const std::array<SettingsPane, 15>& allSettingsPanes();
std::string_view rawValue(SettingsPane pane);
// Exact match of a raw value.
std::optional<SettingsPane> settingsPaneNamed(std::string_view raw);

// Decoding a text that names no pane throws.
void to_json(nlohmann::json& json, SettingsPane pane);
void from_json(const nlohmann::json& json, SettingsPane& pane);

}  // namespace vantry
