#include "tweaks/services/DockSettingsService.h"

#include "base/RawEnum.h"
#include "tweaks/PreferenceReading.h"
#include "tweaks/services/MappedTweaks.h"
#include "tweaks/services/SystemTweakService.h"

namespace vantry {

DockSettingsService::DockSettingsService(SystemTweakService& tweaks, DesktopFamily family,
                                         std::function<bool()> dockRunning)
    : tweaks_(tweaks), family_(family), dockRunning_(std::move(dockRunning)) {}

QCoro::Task<std::vector<std::string>> DockSettingsService::availableKeys() {
    const auto family = family_;
    auto running = dockRunning_;
    auto pending = tweaks_.perform([family, running](PreferenceDomainWriting& prefs) {
        std::vector<std::string> keys;
        if (!running || !running()) return keys;
        for (const auto& key : DockKey::pageKeys())
            if (hasMappedKey(prefs, DockKey::kDomain, key, family)) keys.push_back(key);
        return keys;
    });
    co_return co_await pending;
}

QCoro::Task<DockConfiguration> DockSettingsService::load() {
    const auto family = family_;
    auto running = dockRunning_;
    auto pending = tweaks_.perform([family, running](PreferenceDomainWriting& prefs) {
        DockConfiguration configuration;
        if (!running || !running()) return configuration;
        auto read = [&](const std::string& key) { return readMappedKey(prefs, DockKey::kDomain, key, family); };
        // Only the exact names count: "Suck" is no effect.
        if (auto effect = read(DockKey::minimizeEffect().name); effect && effect->asString())
            configuration.minimizeEffect = enumFromRaw<MinimizeEffect>(*effect->asString());
        configuration.autohideDelay = readPreferenceNumber(read(DockKey::kDelay));
        configuration.autohideTime = readPreferenceNumber(read(DockKey::kAnimation));
        configuration.staticOnly = readPreferenceFlag(read(DockKey::staticOnly().name));
        configuration.noBouncing = readPreferenceFlag(read(DockKey::noBouncing().name));
        return configuration;
    });
    co_return co_await pending;
}

QCoro::Task<TweakOutcome> DockSettingsService::write(std::vector<PreferenceChange> changes) {
    auto pending = writeMappedKeys(tweaks_, DockKey::kDomain, std::move(changes), family_, log_);
    co_return co_await pending;
}

QCoro::Task<TweakOutcome> DockSettingsService::setRevealSpeed(DockRevealSpeed speed) {
    const auto timing = dockRevealTiming(speed);
    auto real = [](std::optional<double> value) {
        return value ? std::optional(PreferenceValue::real(*value)) : std::nullopt;
    };
    auto pending = write({PreferenceChange{DockKey::kDelay, real(timing.delay)},
                          PreferenceChange{DockKey::kAnimation, real(timing.animation)}});
    co_return co_await pending;
}

bool gnomeDockRunning(CommandRunner& commands) {
    for (const char* uuid : {"dash-to-dock@micxgx.gmail.com", "ubuntu-dock@ubuntu.com"}) {
        auto result = commands.run("/usr/bin/gdbus",
                                   {"call", "--session", "--dest", "org.gnome.Shell", "--object-path",
                                    "/org/gnome/Shell", "--method", "org.gnome.Shell.Extensions.GetExtensionInfo", uuid},
                                   5.0);
        if (result.succeeded() && extensionInfoShowsEnabled(result.out)) return true;
    }
    return false;
}

}  // namespace vantry
