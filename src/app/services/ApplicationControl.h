#pragma once

#include <string_view>

namespace vantry {

// A Dock app with a menu bar, or a menu-bar-only app.
enum class ActivationPolicy { regular, accessory };

// Where the main window stands, for a reopen request.
enum class DashboardPresence { none, hidden, visible, miniaturised };

// What the delegate asks of the application itself. Main thread only.
class ApplicationControl {
public:
    virtual ~ApplicationControl() = default;

    // Linux desktops have no Dock icon to hide: the request is kept and has
    // no effect.
    virtual void setActivationPolicy(ActivationPolicy policy) = 0;
    // Brings the app forward, ignoring other apps.
    virtual void activate() = 0;
    // The first window whose identifier contains "dashboard": restored when
    // minimised, made key and ordered to the front; nothing without one.
    virtual void bringDashboardForward() = 0;
    virtual DashboardPresence dashboardPresence() const = 0;
    // Opens a web address with the system's default handler.
    virtual void openExternalURL(std::string_view address) = 0;
    // A modal alert with one button; returns once the user dismissed it.
    virtual void showAlert(std::string_view message, std::string_view informative) = 0;
    // Ends the event loop; the quit steps have run.
    virtual void quit() = 0;
};

}  // namespace vantry
