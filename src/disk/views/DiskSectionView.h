#pragma once

#include "platform/MountTableWatch.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>

namespace vantry {

class ClearScrollArea;
class DiskScanState;
class DiskServicing;
class KitText;
class PrimaryPillButton;

// The screens the Disk page's root can show.
enum class DiskRootScreen { picker, failed, scan, home };

// What a scan that failed leaves on the Disk page: "The scan couldn't
// finish", the failure's own sentence under it, and "Try Again".
class DiskScanFailureView : public QWidget {
    Q_OBJECT
public:
    DiskScanFailureView(const std::string& message, std::function<void()> onRetry, QWidget* parent = nullptr);

    KitText* message() const { return message_; }
    PrimaryPillButton* retryButton() const { return retry_; }

private:
    KitText* message_;
    PrimaryPillButton* retry_;
};

// The whole Disk page of the main window. From the disk scan state alone it
// chooses what fills the page: the disk picker while it is asked for, the
// scan stage before a scan, while one runs or after one that left no
// result, what a failed scan said, and the results of a finished scan. A
// change of screen replaces the content (cross-faded, at once under Reduce
// Motion). Whenever a disk is mounted or unmounted it asks the disk service
// (from the environment's services) to list the volumes again; it starts
// no scan itself.
class DiskSectionView : public QWidget {
    Q_OBJECT
public:
    explicit DiskSectionView(DiskScanState& scan, QWidget* parent = nullptr);

    // The first that holds: the picker while `showingPicker`; the failure
    // when the scan failed; the scan stage while idle or scanning; the
    // results when ready or stopped with a ledger; else the scan stage.
    static DiskRootScreen rootScreen(const DiskScanState& scan);

    DiskRootScreen shownScreen() const { return shown_; }
    QWidget* rootContent() const { return content_; }

private:
    void refresh();
    QWidget* makeScreen(DiskRootScreen screen);
    DiskServicing* service() const;

    DiskScanState& scan_;
    ClearScrollArea* scroll_;
    DiskRootScreen shown_ = DiskRootScreen::scan;
    QPointer<QWidget> content_;
    MountTableWatch mounts_;
};

}  // namespace vantry
