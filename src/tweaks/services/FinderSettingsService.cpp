#include "tweaks/services/FinderSettingsService.h"

#include "tweaks/PreferenceReading.h"
#include "tweaks/SystemTweakWording.h"
#include "tweaks/services/MappedTweaks.h"
#include "tweaks/services/SystemTweakService.h"

namespace vantry {

FinderSettingsService::FinderSettingsService(SystemTweakService& tweaks, DesktopFamily family)
    : tweaks_(tweaks), family_(family) {}

QCoro::Task<std::vector<FinderKey>> FinderSettingsService::availableKeys() {
    const auto family = family_;
    auto pending = tweaks_.perform([family](PreferenceDomainWriting& prefs) {
        std::vector<FinderKey> keys;
        for (const auto& key : FinderKey::all())
            if (hasMappedKey(prefs, key.domain, key.name, family)) keys.push_back(key);
        return keys;
    });
    co_return co_await pending;
}

QCoro::Task<FinderConfiguration> FinderSettingsService::load() {
    const auto family = family_;
    auto pending = tweaks_.perform([family](PreferenceDomainWriting& prefs) {
        auto read = [&](const FinderKey& key) {
            return readPreferenceFlag(readMappedKey(prefs, key.domain, key.name, family));
        };
        return FinderConfiguration{read(FinderKey::noStoresOnNetwork()), read(FinderKey::noStoresOnUSB()),
                                   read(FinderKey::quitMenuItem()), read(FinderKey::posixPathInTitle()),
                                   read(FinderKey::extensionChangeWarning())};
    });
    co_return co_await pending;
}

QCoro::Task<TweakOutcome> FinderSettingsService::set(FinderKey key, std::optional<PreferenceValue> value) {
    auto pending = writeMappedKeys(tweaks_, key.domain, {PreferenceChange{key.name, std::move(value)}}, family_, log_);
    co_return co_await pending;
}

PipelineStep FinderSettingsService::relaunchFinder() {
    return {SystemTweakWording::restartFilesStep, StepOutcome::skipped(SystemTweakWording::noRestartNeeded)};
}

}  // namespace vantry
