#pragma once

#include <optional>
#include <string>

#include <QWidget>

namespace vantry {

// A pushed Disk screen that fills the section's toolbar itself: its
// subtitle, search and actions. The section applies it whenever the screen
// comes on top and again when the screen says its chrome changed.
class DiskRoutedPage {
public:
    virtual ~DiskRoutedPage() = default;
    virtual void applyChrome(QWidget* host) = 0;
    // A title that follows the page's data; none keeps the route's own.
    virtual std::optional<std::string> pageTitle() const { return std::nullopt; }

    // The section has put a deeper screen over the page (its stack hid it):
    // the toolbar speaks for that one, and this page fills it again when it
    // comes back on top. A page not yet shown, or in a hidden window, is not covered.
    static bool isCovered(const QWidget* page) {
        return page->isHidden() && page->testAttribute(Qt::WA_WState_ExplicitShowHide);
    }
};

}  // namespace vantry
