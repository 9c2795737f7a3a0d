#pragma once

#include <string>

class QWidget;

namespace vantry {

class QuickLookPreview;

// The one floating preview window of the process: a tool window in front of
// the app holding a `QuickLookPreview`, titled by the file's name. `show`
// points it at a file and brings it forward (a second call replaces the
// file, in the same window); the user closes it with the window's own
// controls, which only hide it. The window belongs to the window of
// `from` (so it goes with the app's window at quit). Main thread.
class QuickLookPanel {
public:
    static void show(const std::string& path, QWidget* from = nullptr);

    // The file the window holds: the home folder until the first `show`.
    static std::string shownPath();
    // The window, once `show` has made it; nothing before.
    static QWidget* window();
    static QuickLookPreview* preview();

    static constexpr int kWidth = 720;
    static constexpr int kHeight = 540;
};

}  // namespace vantry
