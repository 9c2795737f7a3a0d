#pragma once

#include "apps/FootprintBreakdown.h"

#include <QWidget>

#include <functional>

namespace vantry {

class FileTreeGutter;
class FileTreeRow;

// One path of an app's footprint as a file tree row: the category's title
// and symbol, the path and size, a checkbox locked (with the reason) when
// the path is root-owned and the helper is off or does not reach it, an
// "admin" badge on root-owned paths, and Show in Files and Copy Path
// through the disk service of the environment (nothing without one). At
// indent 1 it is set in 24 under a one-level branch guide, the closing one
// when it is its group's last row. Reads no state; its owner passes the
// selection in and gets the toggle.
class FootprintFileRow : public QWidget {
    Q_OBJECT
public:
    FootprintFileRow(FootprintBreakdownItem item, int indent, bool isLast, bool selected,
                     std::function<void()> onToggle, QWidget* parent = nullptr);

    const FootprintBreakdownItem& item() const { return item_; }
    FileTreeRow* treeRow() const { return row_; }
    FileTreeGutter* gutter() const { return gutter_; }

    static constexpr const char* kOutOfReachHelp =
        "Root-owned — the system keeps it somewhere Vantry has no way to remove from";
    static constexpr const char* kHelperOffHelp = "Root-owned — turn on Vantry's helper in Settings to remove it";
    static constexpr const char* kAdminBadge = "admin";

private:
    FootprintBreakdownItem item_;
    FileTreeRow* row_ = nullptr;
    FileTreeGutter* gutter_ = nullptr;
};

}  // namespace vantry
