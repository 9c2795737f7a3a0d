#pragma once

#include "apps/NotchLeftoversMove.h"
#include "model/SettingsChoices.h"
#include "notch/NotchAnchor.h"
#include "notch/NotchAnnouncement.h"

#include <functional>
#include <optional>
#include <string>

namespace vantry {

// A screen's measures in y-up global coordinates (NotchRect): its frame, the
// frame its top bar leaves, the top safe inset and the areas beside a
// camera housing (none on a screen without one).
struct NotchScreenMeasures {
    NotchRect frame;
    NotchRect visibleFrame;
    double safeAreaTop = 0;
    std::optional<NotchRect> auxiliaryTopLeft;
    std::optional<NotchRect> auxiliaryTopRight;
    friend bool operator==(const NotchScreenMeasures&, const NotchScreenMeasures&) = default;
};

// Everything the panel's views are built from, as plain values and the
// callbacks that lead back to the controller (each does nothing once the
// controller is gone). The controller replaces the whole root whenever
// something changes.
struct NotchPanelRoot {
    NotchAnnouncement announcement = NotchAnnouncement::looking({});
    double topAnchorWidth = 0;
    double topAnchorHeight = 0;
    double maxWidth = 0;
    // The appearance setting when it is not "system".
    std::optional<AppearanceMode> scheme;
    std::optional<NotchLeftoversReceipt> report;
    // The panel is being taken down: the view plays its leaving animation.
    bool leaving = false;
    // The in-app language override; the views start over when it changes.
    std::string language;
    std::function<void(double)> onHeight;
    std::function<void(bool)> onPointerInside;
    std::function<void()> onRetracted;
    std::function<void(const NotchOutcome&)> act;
    std::function<void(const NotchLeftoversCommit&)> commit;
};

// The window side of the panel: the screen it hangs from, the window itself
// and the environment changes that withdraw it. The views implement it;
// tests use a fake. Main thread.
class NotchPanelWindowing {
public:
    virtual ~NotchPanelWindowing() = default;
    // The screen that carries the top bar (the primary screen); nothing
    // without screens or where the window system lets no client place a
    // window (a native Wayland session).
    virtual std::optional<NotchScreenMeasures> menuBarScreen() = 0;
    // The active window covers that screen full screen.
    virtual bool screenClaimed() = 0;
    // Another screen shows the same picture (same geometry).
    virtual bool screenMirrored() = 0;

    // Makes the window at `frame` (y up) showing `root`, in front, without focus.
    virtual void open(const NotchPanelRoot& root, const NotchRect& frame) = 0;
    virtual void replaceRoot(const NotchPanelRoot& root) = 0;
    virtual void setFrame(const NotchRect& frame) = 0;
    // Closes the window at once; nothing when none is open.
    virtual void close() = 0;

    // While watching: `withdraw` when the desktop, the screens' sleep or the
    // session changes under the panel; `screens` when screens are added,
    // removed or change. Only the latest callbacks stand.
    virtual void watch(std::function<void()> withdraw, std::function<void()> screens) = 0;
    virtual void unwatch() = 0;
};

}  // namespace vantry
