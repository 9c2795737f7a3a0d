#pragma once

#include <optional>
#include <string>

class QWidget;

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
};

}  // namespace vantry
