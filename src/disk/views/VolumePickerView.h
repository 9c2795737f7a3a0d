#pragma once

#include <QWidget>

class QAbstractButton;

namespace vantry {

class DiskScanState;
class DiskServicing;
class ScanLaunch;
class VolumePickerGrid;

// The disk picker screen: the launch screen around the grid of volumes. Its
// heading, subheading, launch label and reassurance follow the disk scan
// state (`VolumePickerContent`); the launch button (the window's default
// action, so Return presses it) scans the chosen disk or goes back to its
// finished results, and "Scan Again" under it, offered with finished
// results, scans afresh; Escape goes back to the results. The disk
// service comes from the environment's services; without them the buttons
// do nothing.
class VolumePickerView : public QWidget {
    Q_OBJECT
public:
    explicit VolumePickerView(DiskScanState& scan, QWidget* parent = nullptr);

    ScanLaunch* launch() const { return launch_; }
    VolumePickerGrid* grid() const { return grid_; }
    QAbstractButton* scanAgainButton() const { return scanAgain_; }

private:
    void refresh();
    DiskServicing* service() const;

    DiskScanState& scan_;
    VolumePickerGrid* grid_;
    QAbstractButton* scanAgain_;
    ScanLaunch* launch_;
};

}  // namespace vantry
