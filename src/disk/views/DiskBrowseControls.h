#pragma once

#include "disk/DiskBrowseView.h"
#include "disk/DiskFileListPreparation.h"
#include "ui/Binding.h"

#include <QWidget>

#include <string>

class QButtonGroup;
class QHBoxLayout;
class QMenu;
class QToolButton;

namespace vantry {

class DiskFileBrowser;
class DiskScanState;

// The presentation picker (Icons, List, Columns, Gallery) and the Sort menu
// (Name, Reason, Last opened, Size; Ascending or Descending) of the disk file
// pages. It keeps nothing: it edits the two bindings it is given.
class DiskBrowseControls : public QWidget {
    Q_OBJECT
public:
    DiskBrowseControls(Binding<DiskBrowseView> view, Binding<DiskFileSortOrder> sort, QWidget* parent = nullptr);
    // The controls of a page whose presentation is the disk scan state's and
    // whose sort is `sort`, kept by `page` for `browser`; once the page is
    // gone they read the empty sort and change nothing.
    static DiskBrowseControls* forScan(DiskScanState& scan, QWidget* page, DiskFileSortOrder& sort,
                                       DiskFileBrowser* browser);

    // The option "Sort by" shows: the first comparator's key, "name" without one.
    static DiskFileSortKey currentKey(const DiskFileSortOrder& sort);
    static bool currentAscending(const DiskFileSortOrder& sort);
    // A choice replaces the whole sort with one comparator: a new key keeps
    // the direction, a new direction keeps the key.
    static DiskFileSortOrder choosingKey(const DiskFileSortOrder& sort, DiskFileSortKey key);
    static DiskFileSortOrder choosingOrder(const DiskFileSortOrder& sort, bool ascending);
    static QString title(DiskBrowseView view);
    // The row a disk file page's toolbar actions stand in, 8 apart, on `group`.
    static QHBoxLayout* actionRow(QWidget* group);

    QButtonGroup* viewButtons() const { return viewButtons_; }
    QToolButton* sortButton() const { return sortButton_; }
    QMenu* sortMenu() const { return sortMenu_; }
    // Shows the bindings' values again.
    void refresh();

private:
    Binding<DiskBrowseView> view_;
    Binding<DiskFileSortOrder> sort_;
    QButtonGroup* viewButtons_;
    QToolButton* sortButton_;
    QMenu* sortMenu_;
};

}  // namespace vantry
