#include "tweaks/services/MappedTweaks.h"

#include "tweaks/services/SystemTweakService.h"

#include <algorithm>
#include <utility>

namespace vantry {

std::optional<PreferenceValue> readMappedKey(PreferenceDomainWriting& prefs, std::string_view domain,
                                             std::string_view key, DesktopFamily family) {
    for (const auto* row : DesktopTweakKeys::rowsOf(domain, key, family)) {
        auto value = DesktopTweakKeys::fromDesktop(
            *row, prefs.copyValue(std::string(row->desktopKey), std::string(row->desktopDomain)));
        if (value) return value;
    }
    return std::nullopt;
}

bool hasMappedKey(PreferenceDomainWriting& prefs, std::string_view domain, std::string_view key,
                  DesktopFamily family) {
    return std::ranges::any_of(DesktopTweakKeys::rowsOf(domain, key, family), [&](const DesktopTweakKey* row) {
        return prefs.hasKey(std::string(row->desktopKey), std::string(row->desktopDomain));
    });
}

namespace {

// The changes for one desktop domain, in the order asked.
struct DomainChanges {
    std::string domain;
    std::vector<PreferenceChange> changes;
};

}  // namespace

QCoro::Task<TweakOutcome> writeMappedKeys(SystemTweakService& tweaks, std::string domain,
                                          std::vector<PreferenceChange> changes, DesktopFamily family, Log log) {
    // Each page key goes to those of its desktop keys this desktop has.
    auto finding = tweaks.perform([domain, changes, family](PreferenceDomainWriting& prefs) {
        std::vector<std::vector<const DesktopTweakKey*>> present;
        for (const auto& change : changes) {
            auto rows = DesktopTweakKeys::rowsOf(domain, change.key, family);
            std::erase_if(rows, [&](const DesktopTweakKey* row) {
                return !prefs.hasKey(std::string(row->desktopKey), std::string(row->desktopDomain));
            });
            present.push_back(std::move(rows));
        }
        return present;
    });
    const std::vector<std::vector<const DesktopTweakKey*>> present = co_await finding;
    std::vector<DomainChanges> byDomain;
    for (std::size_t index = 0; index < changes.size(); ++index) {
        const PreferenceChange& change = changes[index];
        if (present[index].empty()) {
            log.error("{} has no counterpart on this desktop", pub(change.key));
            co_return TweakOutcome::unavailable;
        }
        for (const DesktopTweakKey* row : present[index]) {
            std::optional<PreferenceValue> value;
            if (change.value) {
                value = DesktopTweakKeys::toDesktop(*row, *change.value);
                // A value of the wrong kind is not taken for a reset.
                if (!value) co_return TweakOutcome::notWritten;
            }
            auto group = std::ranges::find(byDomain, row->desktopDomain, &DomainChanges::domain);
            if (group == byDomain.end()) group = byDomain.insert(byDomain.end(), {std::string(row->desktopDomain), {}});
            group->changes.push_back({std::string(row->desktopKey), std::move(value)});
        }
    }
    TweakOutcome outcome = TweakOutcome::applied;
    for (auto& group : byDomain) {
        auto pending = tweaks.apply(std::move(group.changes), group.domain);
        const TweakOutcome took = co_await pending;
        if (took == TweakOutcome::applied) continue;
        log.error("{} in {} did not take", pub(changes.front().key), pub(group.domain));
        // The first failure is the one said; the other domains are still written.
        if (outcome == TweakOutcome::applied) outcome = took;
    }
    co_return outcome;
}

}  // namespace vantry
