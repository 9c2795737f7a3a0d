#include "tweaks/services/DialogSettingsService.h"

#include "tweaks/PreferenceReading.h"
#include "tweaks/services/MappedTweaks.h"
#include "tweaks/services/SystemTweakService.h"

namespace vantry {

DialogSettingsService::DialogSettingsService(SystemTweakService& tweaks, DesktopFamily family)
    : tweaks_(tweaks), family_(family) {}

QCoro::Task<std::vector<DialogKey>> DialogSettingsService::availableKeys() {
    const auto family = family_;
    auto pending = tweaks_.perform([family](PreferenceDomainWriting& prefs) {
        std::vector<DialogKey> keys;
        for (const auto& key : DialogKey::all())
            if (hasMappedKey(prefs, DialogKey::kDomain, key.name, family)) keys.push_back(key);
        return keys;
    });
    co_return co_await pending;
}

QCoro::Task<DialogConfiguration> DialogSettingsService::load() {
    const auto family = family_;
    auto pending = tweaks_.perform([family](PreferenceDomainWriting& prefs) {
        auto read = [&](const std::string& key) { return readMappedKey(prefs, DialogKey::kDomain, key, family); };
        DialogConfiguration configuration;
        configuration.resizeTime = readPreferenceNumber(read(DialogKey::kResizeTime));
        configuration.expandedSavePanel = readPreferenceFlag(read(DialogKey::expandedSavePanel().name));
        configuration.saveToCloud = readPreferenceFlag(read(DialogKey::saveToCloud().name));
        configuration.dragAnywhere = readPreferenceFlag(read(DialogKey::dragAnywhere().name));
        configuration.windowAnimations = readPreferenceFlag(read(DialogKey::windowAnimations().name));
        return configuration;
    });
    co_return co_await pending;
}

QCoro::Task<TweakOutcome> DialogSettingsService::set(DialogKey key, std::optional<PreferenceValue> value) {
    auto pending = writeMappedKeys(tweaks_, DialogKey::kDomain, {PreferenceChange{key.name, std::move(value)}},
                                   family_, log_);
    co_return co_await pending;
}

}  // namespace vantry
