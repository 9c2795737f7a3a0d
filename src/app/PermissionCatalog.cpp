#include "app/PermissionCatalog.h"

#include "privileged/DaemonIdentity.h"

#include <array>

namespace vantry {

namespace {

constexpr std::array<PermissionDescriptor, 6> kCatalog{{
    {PermissionID::fullDiskAccess, "Access to every folder",
     "Lets Vantry measure caches, logs and build junk in full. Without it the system hides some folders, so disk "
     "sizes undercount.",
     "externaldrive", PermissionDetection::probed, SettingsPane::privacyAndSecurity, PrivacyAnchor::allFiles, false},
    {PermissionID::appManagement, "App Management",
     "Lets Vantry move an app you chose to uninstall into the Trash. The system blocks the move without it.",
     "app.badge.checkmark", PermissionDetection::observed, SettingsPane::privacyAndSecurity, PrivacyAnchor::appBundles,
     true},
    {PermissionID::automation, "Automation",
     "Only for removing a startup app \u2014 the system exposes no other way to do it. Emptying the Trash no longer "
     "needs this.",
     "gearshape.arrow.trianglehead.2.clockwise.rotate.90", PermissionDetection::observed,
     SettingsPane::privacyAndSecurity, PrivacyAnchor::automation, false},
    {PermissionID::notifications, "Notifications",
     "Lets Vantry warn you before your computer freezes, while you're in another app. Nothing else is ever sent.",
     "bell", PermissionDetection::probed, SettingsPane::notifications, std::nullopt, false},
    {PermissionID::privilegedHelper, "Background helper",
     "Runs a fixed allow-list \u2014 flush DNS, reindex desktop search, repair fonts, set Energy Mode \u2014 without "
     "asking for your password.",
     "lock.shield", PermissionDetection::probed, SettingsPane::loginItems, std::nullopt, false},
    {PermissionID::inputMonitoring, "Input Monitoring",
     "Lets Vantry read the battery level of wireless keyboards and mice that only report it over HID.", "keyboard",
     PermissionDetection::probed, SettingsPane::privacyAndSecurity, PrivacyAnchor::listenEvent, false},
}};

}  // namespace

const std::array<PermissionDescriptor, 6>& PermissionDescriptor::catalog() { return kCatalog; }

const PermissionDescriptor& PermissionDescriptor::forID(PermissionID id) {
    for (const auto& descriptor : kCatalog)
        if (descriptor.id == id) return descriptor;
    return kCatalog.front();
}

std::string_view PermissionDescriptor::actionTitle(PermissionStatus status) const {
    if (id == PermissionID::privilegedHelper) return "Turn On";
    if (status == PermissionStatus::notDetermined) {
        if (id == PermissionID::notifications || id == PermissionID::inputMonitoring) return "Allow";
    }
    return "Open Settings";
}

bool PermissionDescriptor::presentHere() const {
    // Linux gates no folder and no app move behind a grant (every folder
    // counts as granted, an app's owner removes it), and has no Apple events
    // or input-monitoring switch: only these two have a switch a person can turn.
    return id == PermissionID::notifications || id == PermissionID::privilegedHelper;
}

std::string PermissionDescriptor::stillOffHint() const {
    switch (id) {
        case PermissionID::privilegedHelper:
            return "Still switched off. Turning it on needs an administrator: press Turn On, or type " +
                   std::string(DaemonIdentity::kTurnOnCommand) + " in a terminal.";
        case PermissionID::notifications:
            return "Still switched off. Allow Vantry's notifications in your desktop's notification settings.";
        default: return "Still switched off.";
    }
}

}  // namespace vantry
