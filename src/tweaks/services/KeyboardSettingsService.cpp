#include "tweaks/services/KeyboardSettingsService.h"

#include "tweaks/PreferenceReading.h"
#include "tweaks/services/SystemTweakService.h"

namespace vantry {

KeyboardSettingsService::KeyboardSettingsService(SystemTweakService& tweaks, DesktopFamily family)
    : tweaks_(tweaks), family_(family) {}

QCoro::Task<std::vector<KeyboardKey>> KeyboardSettingsService::availableKeys() {
    const auto family = family_;
    auto pending = tweaks_.perform([family](PreferenceDomainWriting& prefs) {
        std::vector<KeyboardKey> keys;
        for (const auto& key : KeyboardKey::all()) {
            const auto* row = DesktopTweakKeys::find(KeyboardKey::kDomain, key.name, family);
            if (row && prefs.hasKey(std::string(row->desktopKey), std::string(row->desktopDomain))) keys.push_back(key);
        }
        return keys;
    });
    co_return co_await pending;
}

QCoro::Task<KeyboardConfiguration> KeyboardSettingsService::load() {
    const auto family = family_;
    auto pending = tweaks_.perform([family](PreferenceDomainWriting& prefs) {
        auto rowOf = [&](const KeyboardKey& key) { return DesktopTweakKeys::find(KeyboardKey::kDomain, key.name, family); };
        auto read = [&](const KeyboardKey& key) -> std::optional<PreferenceValue> {
            const auto* row = rowOf(key);
            if (!row) return std::nullopt;
            auto stored = prefs.copyValue(std::string(row->desktopKey), std::string(row->desktopDomain));
            return DesktopTweakKeys::fromDesktop(*row, stored);
        };
        auto range = [&](const KeyboardKey& key) -> std::optional<IntegerRange> {
            const auto* row = rowOf(key);
            if (!row) return std::nullopt;
            return prefs.integerRange(std::string(row->desktopKey), std::string(row->desktopDomain));
        };
        // One after the other, in the page's order.
        KeyboardConfiguration configuration;
        configuration.pressAndHold = readPreferenceFlag(read(KeyboardKey::pressAndHold()));
        configuration.initialKeyRepeat = readPreferenceInteger(read(KeyboardKey::initialKeyRepeat()));
        configuration.keyRepeat = readPreferenceInteger(read(KeyboardKey::keyRepeat()));
        configuration.initialKeyRepeatRange = range(KeyboardKey::initialKeyRepeat());
        configuration.keyRepeatRange = range(KeyboardKey::keyRepeat());
        return configuration;
    });
    co_return co_await pending;
}

QCoro::Task<TweakOutcome> KeyboardSettingsService::set(KeyboardKey key, std::optional<PreferenceValue> value) {
    const auto* row = DesktopTweakKeys::find(KeyboardKey::kDomain, key.name, family_);
    if (!row) {
        log_.error("{} has no counterpart on this desktop", pub(key.name));
        co_return TweakOutcome::unavailable;
    }
    std::optional<PreferenceValue> desktopValue;
    if (value) {
        desktopValue = DesktopTweakKeys::toDesktop(*row, *value);
        // A value of the wrong kind is not taken for a reset.
        if (!desktopValue) co_return TweakOutcome::notWritten;
    }
    auto pending = tweaks_.apply({PreferenceChange{std::string(row->desktopKey), desktopValue}},
                                 std::string(row->desktopDomain));
    co_return co_await pending;
}

}  // namespace vantry
