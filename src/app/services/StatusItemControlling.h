#pragma once

namespace vantry {

// The status item as the delegate and the views reach it: whether a tray
// shows it, and its popover. Main thread only.
class StatusItemControlling {
public:
    virtual ~StatusItemControlling() = default;

    // A tray host shows the item now.
    virtual bool isAvailable() const = 0;
    virtual bool isPopoverShown() const = 0;
    virtual void togglePopover() = 0;
    virtual void closePopover() = 0;
    // Shows the popover whether or not a tray shows the item: under the
    // item where the tray says where it is, else at the top right of the
    // primary screen, under the desktop's top bar.
    virtual void showPanel() = 0;
};

}  // namespace vantry
