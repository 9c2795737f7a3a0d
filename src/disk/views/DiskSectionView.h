#pragma once

#include <QPointer>
#include <QWidget>

#include <string>

namespace vantry {

class ClearScrollArea;
class DiskScanState;

// The screens the Disk page's root can show.
enum class DiskRootScreen { picker, scan, home };

// The whole Disk page of the main window. From the disk scan state alone it
// chooses what fills the page: the disk picker while it is asked for, the
// scan stage before a scan, while one runs, after one that failed or left
// no result, and the results of a finished scan. A change of screen
// replaces the content (cross-faded, at once under Reduce Motion); it starts
// no scan itself.
class DiskSectionView : public QWidget {
    Q_OBJECT
public:
    explicit DiskSectionView(DiskScanState& scan, QWidget* parent = nullptr);

    // The first that holds: the picker while `showingPicker`; the scan stage
    // while idle, scanning or failed; the results when ready or stopped with
    // a ledger; else the scan stage.
    static DiskRootScreen rootScreen(const DiskScanState& scan);

    DiskRootScreen shownScreen() const { return shown_; }
    QWidget* rootContent() const { return content_; }

private:
    void refresh();
    QWidget* makeScreen(DiskRootScreen screen);

    DiskScanState& scan_;
    ClearScrollArea* scroll_;
    DiskRootScreen shown_ = DiskRootScreen::scan;
    QPointer<QWidget> content_;
};

}  // namespace vantry
