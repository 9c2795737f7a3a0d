#pragma once

#include "browsers/views/DesktopBrowserExtensionsList.h"

#include "base/Dates.h"

#include <chrono>
#include <functional>

namespace vantry {

class BrowserState;

// What the browser pages are given by the window: the browser state, the
// Full Disk Access banner (the permission lives above the pages), and
// whether that permission counts as granted now (no entry: not determined).
struct BrowserPageContext {
    BrowserState* state = nullptr;
    BrowserAccessBanner accessBanner;
    std::function<bool()> fullDiskAccessGranted;
    // The time staleness is measured from.
    std::function<Date()> now = [] { return std::chrono::system_clock::now(); };
};

// Watches the Full Disk Access status for a page: the status seen at the
// start triggers nothing; a change to granted while the page is shown runs
// the page's rescan.
class FullDiskAccessWatch {
public:
    explicit FullDiskAccessWatch(std::function<bool()> granted) : granted_(std::move(granted)) {
        last_ = granted_ && granted_();
    }
    // True when the status just became granted.
    bool changedToGranted() {
        const bool now = granted_ && granted_();
        const bool became = now && !last_;
        last_ = now;
        return became;
    }

private:
    std::function<bool()> granted_;
    bool last_ = false;
};

}  // namespace vantry
