#pragma once

#include "ui/WorkingReadoutsModel.h"
#include "ui/views/ScanFrameArtwork.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>

namespace vantry {

class DiskScanState;
class DiskServicing;
class ScanStage;
class VolumePickerGrid;

// The artwork of the disk scan stage at an edge L: the grid of volumes,
// and, over it, the chosen volume's drive picture (L) in the scan frame
// ("brand-2", "brand-1"). While a scan runs the grid is hidden and takes no
// clicks, the framed picture shows, and the height is capped at 1.75 × L;
// otherwise the grid shows and the picture does not.
class DiskScanSubject : public QWidget {
    Q_OBJECT
public:
    DiskScanSubject(DiskScanState& scan, double edge, QWidget* parent = nullptr);

    void setEdge(double edge);
    double edge() const { return edge_; }
    bool isScanning() const { return scanning_; }
    VolumePickerGrid* grid() const { return grid_; }
    // None without a chosen volume.
    ScanFrameArtwork* frame() const { return frame_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr double kScanningHeightShare = 1.75;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void place();

    DiskScanState& scan_;
    double edge_;
    bool scanning_ = false;
    std::optional<std::string> pictured_;
    VolumePickerGrid* grid_;
    QPointer<ScanFrameArtwork> frame_;
};

// The Disk page's screen before a scan, during one and after one that left
// nothing to show: the shared scan stage over the disk scan state. Launch:
// the picker's heading, subheading, launch label ("Scan <name>", Return
// presses it) and reassurance around the grid of volumes. Working (while
// the phase is scanning): the chosen disk in the scan frame over
// "Scanning <name>", the bytes measured, "<n> files measured", the place
// being read ("~" for the home folder) and Stop. The disk service comes
// from the environment's services; without them the buttons do nothing.
class DiskScanStage : public QWidget {
    Q_OBJECT
public:
    explicit DiskScanStage(DiskScanState& scan, QWidget* parent = nullptr);

    ScanStage* stage() const { return stage_; }
    DiskScanSubject* subject() const;

    // The readouts of the scan the state describes; Stop runs `stop`.
    static WorkingReadoutsModel workingModel(const DiskScanState& scan, std::function<void()> stop,
                                             const std::string& home);

    static constexpr double kLaunchEdge = 184;
    static constexpr double kWorkingEdge = 124;

private:
    void refresh();
    DiskServicing* service() const;

    DiskScanState& scan_;
    ScanStage* stage_;
};

}  // namespace vantry
