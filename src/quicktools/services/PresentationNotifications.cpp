#include "quicktools/services/PresentationNotifications.h"

#include "tweaks/TweakOutcome.h"
#include "tweaks/services/SystemTweakService.h"

#include <expected>
#include <string>

namespace vantry::PresentationNotifications {

namespace {

constexpr const char* kPresentationNotificationsDomain = "com.apple.notificationcenterui";
constexpr const char* kPresentationDoNotDisturbKey = "doNotDisturb";

const DesktopTweakKey* notificationsRow(SystemTweakService* tweaks, DesktopFamily family) {
    if (!tweaks) return nullptr;
    return DesktopTweakKeys::find(kPresentationNotificationsDomain, kPresentationDoNotDisturbKey, family);
}

// The key as a ledger reads it, and whether it is there at all.
struct HeldNotificationsKey {
    bool present = false;
    std::expected<std::optional<PreferenceValue>, PreferenceDomainWriting::ReadRefusal> value;
};

QCoro::Task<HeldNotificationsKey> readNotificationsKey(SystemTweakService& tweaks, const DesktopTweakKey& row) {
    const std::string key(row.desktopKey);
    const std::string domain(row.desktopDomain);
    auto pending = tweaks.perform([key, domain](PreferenceDomainWriting& prefs) {
        HeldNotificationsKey held{prefs.hasKey(key, domain), std::optional<PreferenceValue>()};
        if (held.present) held.value = prefs.copyValueForLedger(key, domain);
        return held;
    });
    co_return co_await pending;
}

// Writes the key and reads it back: done only when it holds `wanted`.
QCoro::Task<Outcome> writeNotificationsKey(SystemTweakService& tweaks, const DesktopTweakKey& row,
                                      std::optional<PreferenceValue> wanted, Log log) {
    auto writing = tweaks.apply({{std::string(row.desktopKey), wanted}}, std::string(row.desktopDomain));
    const TweakOutcome written = co_await writing;
    if (written != TweakOutcome::applied) {
        log.error("Do Not Disturb was not written: {}", pub(outcomeKindName(tweakOutcome(written))));
        co_return tweakOutcome(written);
    }
    auto reading = readNotificationsKey(tweaks, row);
    const HeldNotificationsKey after = co_await reading;
    if (!after.present || !after.value) co_return Outcome::unread("Do Not Disturb");
    if (*after.value != wanted) {
        log.error("Do Not Disturb did not read back as written");
        co_return Outcome::refusedBy(Refusal::notPermitted, "it did not read back as written");
    }
    co_return Outcome::succeeded();
}

}  // namespace

QCoro::Task<Before> readBefore(SystemTweakService* tweaks, DesktopFamily family) {
    const DesktopTweakKey* row = notificationsRow(tweaks, family);
    if (!row) co_return Before{Outcome::missing("Do Not Disturb"), std::nullopt};
    auto reading = readNotificationsKey(*tweaks, *row);
    const HeldNotificationsKey held = co_await reading;
    if (!held.present) co_return Before{Outcome::missing("Do Not Disturb"), std::nullopt};
    if (!held.value) co_return Before{Outcome::unread("Do Not Disturb"), std::nullopt};
    co_return Before{Outcome::succeeded(), *held.value};
}

QCoro::Task<Outcome> hold(SystemTweakService* tweaks, DesktopFamily family, Log log) {
    const DesktopTweakKey* row = notificationsRow(tweaks, family);
    if (!row) co_return Outcome::missing("Do Not Disturb");
    auto value = DesktopTweakKeys::toDesktop(*row, PreferenceValue::boolean(true));
    if (!value) co_return Outcome::missing("Do Not Disturb");
    auto writing = writeNotificationsKey(*tweaks, *row, std::move(value), std::move(log));
    co_return co_await writing;
}

QCoro::Task<Outcome> putBack(SystemTweakService* tweaks, DesktopFamily family, std::optional<PreferenceValue> before,
                             Log log) {
    const DesktopTweakKey* row = notificationsRow(tweaks, family);
    if (!row) co_return Outcome::missing("Do Not Disturb");
    auto writing = writeNotificationsKey(*tweaks, *row, std::move(before), std::move(log));
    co_return co_await writing;
}

}  // namespace vantry::PresentationNotifications
