#pragma once

#include "apps/UninstallReview.h"

#include <QWidget>

#include <vector>

namespace vantry {

class AppsState;
class CapacityBar;
class KitText;
class ReadoutRow;
class UninstallStageRow;

// The uninstall modal's body once a run starts: the free space of the
// startup disk in large type with where the bytes are going, the disk's
// bar in the run's phase, one card per app with its stage (failed apps
// first once the run is over; Try Again when no run is going, Show in
// Files), and the readout notes (the helper, the ledger, the failures).
// Reads the run from the apps state; retry and reveal go to the services
// of the environment (nothing without them).
class UninstallRunBody : public QWidget {
    Q_OBJECT
public:
    UninstallRunBody(AppsState& apps, UninstallReviewPlan plan, QWidget* parent = nullptr);

    KitText* freeFigure() const { return free_; }
    KitText* subtitle() const { return subtitle_; }
    CapacityBar* driveBar() const { return bar_; }
    const std::vector<UninstallStageRow*>& stageRows() const { return rows_; }
    const std::vector<ReadoutRow*>& notes() const { return notes_; }

    void retry(const std::string& appID);
    void reveal(const std::string& appID);

private:
    AppsState& apps_;
    UninstallReviewPlan plan_;
    KitText* free_ = nullptr;
    KitText* subtitle_ = nullptr;
    CapacityBar* bar_ = nullptr;
    std::vector<UninstallStageRow*> rows_;
    std::vector<ReadoutRow*> notes_;
};

}  // namespace vantry
