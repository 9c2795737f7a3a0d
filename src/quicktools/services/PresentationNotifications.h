#pragma once

#include "base/Outcome.h"
#include "platform/Log.h"
#include "tweaks/DesktopTweakKeys.h"
#include "tweaks/PreferenceValue.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace vantry {

class SystemTweakService;

// Do Not Disturb as presentation mode holds it: the desktop's notifications
// key (its row of DesktopTweakKeys), read before it is written and read back
// after, so "on" is said only when it is on and "off" puts back exactly what
// was there, an unset key reset rather than pinned to a value.
namespace PresentationNotifications {

// What the key holds now in the desktop's own form (none: unset), with done;
// unavailable when this desktop has no such key or no settings service;
// could not read when its reader failed.
struct Before {
    Outcome outcome;
    std::optional<PreferenceValue> value;
};
QCoro::Task<Before> readBefore(SystemTweakService* tweaks, DesktopFamily family);

// Turns Do Not Disturb on; done only when the key then reads on.
QCoro::Task<Outcome> hold(SystemTweakService* tweaks, DesktopFamily family, Log log);

// Writes back what `readBefore` read (none resets the key); done only when
// the key then reads as it did.
QCoro::Task<Outcome> putBack(SystemTweakService* tweaks, DesktopFamily family, std::optional<PreferenceValue> before,
                             Log log);

}  // namespace PresentationNotifications

}  // namespace vantry
