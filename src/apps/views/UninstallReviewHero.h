#pragma once

#include "apps/UninstallReview.h"
#include "apps/UninstallSelection.h"

#include <QWidget>

namespace vantry {

class AppsState;
class CapacityBar;
class KitText;

// The uninstall review's hero: what the selection frees, the free space now
// and after, what goes and what is held back, and the startup disk's bar.
// Made again whenever the selection changes; reads the selection and the
// drive from the apps state.
class UninstallReviewHero : public QWidget {
    Q_OBJECT
public:
    UninstallReviewHero(const AppsState& apps, const UninstallReviewPlan& plan, const UninstallSelection::Tally& tally,
                        QWidget* parent = nullptr);

    KitText* reclaimFigure() const { return reclaim_; }
    KitText* sentence() const { return sentence_; }
    KitText* warning() const { return warning_; }
    KitText* freeLine() const { return freeLine_; }
    CapacityBar* driveBar() const { return bar_; }

private:
    KitText* reclaim_ = nullptr;
    KitText* sentence_ = nullptr;
    KitText* warning_ = nullptr;
    KitText* freeLine_ = nullptr;
    CapacityBar* bar_ = nullptr;
};

}  // namespace vantry
