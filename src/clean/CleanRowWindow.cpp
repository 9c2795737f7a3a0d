#include "clean/CleanRowWindow.h"

namespace vantry {

CleanRowWindow CleanRowWindow::of(const std::vector<CleanFinding>& rows, bool showingAll) {
    CleanRowWindow window;
    window.isCappable = rows.size() > kShownWhenFolded + kLeastHidden;
    if (showingAll || !window.isCappable) {
        window.shown = rows;
        return window;
    }
    window.shown.assign(rows.begin(), rows.begin() + kShownWhenFolded);
    window.hiddenCount = static_cast<int>(rows.size() - kShownWhenFolded);
    for (auto row = rows.begin() + kShownWhenFolded; row != rows.end(); ++row) window.hiddenBytes += row->bytes;
    return window;
}

}  // namespace vantry
