#include "tweaks/services/MappedTweaks.h"

#include "tweaks/services/SystemTweakService.h"

namespace vantry {

std::optional<PreferenceValue> readMappedKey(PreferenceDomainWriting& prefs, std::string_view domain,
                                             std::string_view key, DesktopFamily family) {
    const auto* row = DesktopTweakKeys::find(domain, key, family);
    if (!row) return std::nullopt;
    return DesktopTweakKeys::fromDesktop(*row, prefs.copyValue(std::string(row->desktopKey), std::string(row->desktopDomain)));
}

bool hasMappedKey(PreferenceDomainWriting& prefs, std::string_view domain, std::string_view key,
                  DesktopFamily family) {
    const auto* row = DesktopTweakKeys::find(domain, key, family);
    return row && prefs.hasKey(std::string(row->desktopKey), std::string(row->desktopDomain));
}

QCoro::Task<TweakOutcome> writeMappedKeys(SystemTweakService& tweaks, std::string domain,
                                          std::vector<PreferenceChange> changes, DesktopFamily family, Log log) {
    std::vector<PreferenceChange> desktopChanges;
    std::string desktopDomain;
    for (const auto& change : changes) {
        const auto* row = DesktopTweakKeys::find(domain, change.key, family);
        if (!row || (!desktopDomain.empty() && row->desktopDomain != desktopDomain)) {
            log.error("{} has no counterpart on this desktop", pub(change.key));
            co_return TweakOutcome::unavailable;
        }
        desktopDomain = row->desktopDomain;
        std::optional<PreferenceValue> value;
        if (change.value) {
            value = DesktopTweakKeys::toDesktop(*row, *change.value);
            // A value of the wrong kind is not taken for a reset.
            if (!value) co_return TweakOutcome::notWritten;
        }
        desktopChanges.push_back({std::string(row->desktopKey), std::move(value)});
    }
    if (desktopChanges.empty()) co_return TweakOutcome::applied;
    auto pending = tweaks.apply(std::move(desktopChanges), desktopDomain);
    const TweakOutcome outcome = co_await pending;
    if (outcome != TweakOutcome::applied) log.error("{} in {} did not take", pub(changes.front().key), pub(domain));
    co_return outcome;
}

}  // namespace vantry
