#pragma once

#include "platform/CommandRunner.h"

#include <QDBusConnection>

#include <optional>

namespace vantry {

// Whether Do Not Disturb is on for this desktop session: on when GNOME's
// notification banners are off ("show-banners" false, read through the
// settings portal, else `gsettings`) or the notification server says it is
// inhibited; off when one of them answered and neither is on; unknown
// (nothing) when none answers. Blocking (each bus call waits at most a
// second); run it off the main thread.
namespace DoNotDisturbReader {

inline constexpr const char* kGsettings = "/usr/bin/gsettings";

std::optional<bool> read(const QDBusConnection& sessionBus, CommandRunner& runner);

// The banners setting from the settings portal; nothing when it does not answer.
std::optional<bool> portalShowBanners(const QDBusConnection& sessionBus);
// `gsettings get org.gnome.desktop.notifications show-banners`: "true" or
// "false"; nothing for anything else (no such schema, no tool).
std::optional<bool> gsettingsShowBanners(CommandRunner& runner);
// The notification server's "Inhibited" property; nothing when no server
// answers or it has no such property.
std::optional<bool> notificationsInhibited(const QDBusConnection& sessionBus);

}  // namespace DoNotDisturbReader

}  // namespace vantry
