#include "platform/SettingsPane.h"

#include <nlohmann/json.hpp>

namespace vantry {

namespace {

constexpr std::array<std::string_view, 15> kNames{
    "privacyAndSecurity", "storage",  "loginItems",       "notifications", "network",
    "sharing",            "softwareUpdate", "timeMachine", "dateAndTime",   "profiles",
    "systemExtensions",   "battery",  "spotlight",        "lockScreen",    "startupDisk"};

}  // namespace

const std::array<SettingsPane, 15>& allSettingsPanes() {
    static const std::array<SettingsPane, 15> panes = [] {
        std::array<SettingsPane, 15> all{};
        for (std::size_t index = 0; index < all.size(); ++index) all[index] = static_cast<SettingsPane>(index);
        return all;
    }();
    return panes;
}

std::string_view rawValue(SettingsPane pane) {
    auto index = static_cast<std::size_t>(pane);
    return index < kNames.size() ? kNames[index] : std::string_view();
}

std::optional<SettingsPane> settingsPaneNamed(std::string_view raw) {
    for (std::size_t index = 0; index < kNames.size(); ++index)
        if (kNames[index] == raw) return static_cast<SettingsPane>(index);
    return std::nullopt;
}

void to_json(nlohmann::json& json, SettingsPane pane) { json = std::string(rawValue(pane)); }

void from_json(const nlohmann::json& json, SettingsPane& pane) {
    if (!json.is_string()) throw nlohmann::json::type_error::create(302, "a settings pane is a text", &json);
    auto named = settingsPaneNamed(json.get_ref<const std::string&>());
    if (!named) throw nlohmann::json::other_error::create(501, "unknown raw value", &json);
    pane = *named;
}

}  // namespace vantry
