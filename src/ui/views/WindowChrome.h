#pragma once

#include <optional>

class QWidget;

namespace vantry {

// The chrome of a top-level window that full-bleed views and the window
// ground change: a transparent title bar, content running under the title
// bar, the title shown or hidden, and the toolbar's visibility (absent when
// the window has no toolbar). The toolbars of a main window are shown and
// hidden for real. The desktop's own title bar cannot be made transparent or
// lose its title, so the other three are kept on the window (as properties
// "vantry.titlebarTransparent", "vantry.fullSizeContent" and
// "vantry.titleVisible") for a shell that draws its own chrome to follow.
struct WindowChrome {
    bool titlebarTransparent = false;
    bool fullSizeContent = false;
    std::optional<bool> toolbarVisible;
    bool titleVisible = true;

    static WindowChrome read(const QWidget* window);
    static void write(QWidget* window, const WindowChrome& chrome);

    // The full-bleed look, over what a window has.
    WindowChrome fullBleed() const;

    friend bool operator==(const WindowChrome&, const WindowChrome&) = default;
};

}  // namespace vantry
