#pragma once

#include "disk/views/DiskQuickLookModal.h"

#include <QWidget>

namespace vantry {

class DiskScanState;
class MotionScope;

// Lays the walk over the whole main window while `DiskScanState.quickLook`
// is set: a 34 % black dim and the modal on it, made afresh each time a
// walk begins and kept while one walk replaces another; gone, and passing
// every click through, once the walk ends. It never starts or ends a walk.
// The dim comes and goes by its own paint (no graphics effect), so the
// modal's appear motion is the one effect and the first file shows at once.
class DiskQuickLookOverlay : public QWidget {
    Q_OBJECT
public:
    // `modalScheduler` runs the modal's delayed steps (a timer when empty).
    explicit DiskQuickLookOverlay(DiskScanState& scan, QWidget* parent = nullptr,
                                  DiskQuickLookModal::Scheduler modalScheduler = {});

    DiskQuickLookModal* modal() const { return modal_; }
    // Covers `area` (the parent's whole rect) and stays on top.
    void place(const QRect& area);

    static constexpr double kDim = 0.34;
    // How much of the dim shows now (0 to 1).
    double dimAmount() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();

    DiskScanState& scan_;
    DiskQuickLookModal::Scheduler modalScheduler_;
    DiskQuickLookModal* modal_ = nullptr;
    MotionScope* dim_;
};

}  // namespace vantry
