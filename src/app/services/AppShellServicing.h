#pragma once

#include "model/SettingsTab.h"
#include "model/SystemSettingsLink.h"
#include "model/VantryWindow.h"

namespace vantry {

// The application delegate as views see it: app-level actions, chiefly
// opening windows. Main thread only.
class AppShellServicing {
public:
    virtual ~AppShellServicing() = default;

    // Opens or brings forward a window or window-like destination.
    virtual void openWindow(VantryWindow window) = 0;
    // The settings sheet of the main window on the given tab.
    virtual void openSettings(SettingsTab tab) = 0;
    // The main window came on screen / went away.
    virtual void dashboardDidAppear() = 0;
    virtual void dashboardDidDisappear() = 0;
    // The status item's popover has been shown.
    virtual void popoverDidOpen() = 0;
    // A sheet comes up over the main window: the status panel, a popup the
    // main window cannot stand above, closes as it does for a click elsewhere.
    virtual void closeStatusPanel() = 0;
    // Onboarding is done (the onboarding sheet was dismissed).
    virtual void completeOnboarding() = 0;
    // The user asked the app to quit (held while an uninstall runs).
    virtual void requestQuit() = 0;
    // Opens the desktop's settings at software updates or backups; a control
    // that only does that is hidden where the desktop has no such panel.
    virtual void openSystemSettingsPane(SystemSettingsLink link) = 0;
    virtual bool canOpenSystemSettingsPane(SystemSettingsLink link) const = 0;
    // Restarts the computer, noting the memory readings first; the caller
    // asks the user beforehand.
    virtual void restartMac() = 0;
    // Starts the app at login, or no longer; the settings show what became of it.
    virtual void setLaunchAtLogin(bool enabled) = 0;
    // Menu Bar Only changed: the app drops its dock presence, or takes it
    // again and comes forward.
    virtual void applyMenuBarOnly(bool menuBarOnly) = 0;
    // An alerting switch (Autopilot, backup, privacy or Bluetooth alerts)
    // changed: the background monitors read the switches again.
    virtual void alertSwitchesChanged() = 0;
};

}  // namespace vantry
