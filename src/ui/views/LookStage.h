#pragma once

#include "ui/WorkingReadoutsModel.h"
#include "ui/views/ScanStage.h"

#include <QWidget>

#include <functional>

namespace vantry {

// A page before a look and while one runs: the shared scan stage with the
// page's artwork and, while access is missing, the page's access banner
// above the launch button, centred and at most 880 wide. The page says what
// each of its states shows; this places it.
class LookStage : public QWidget {
    Q_OBJECT
public:
    ScanStage* stage() const { return stage_; }
    // The banner shown now, if any.
    QWidget* banner() const { return banner_; }

    static constexpr double kLaunchEdge = 184;
    static constexpr double kWorkingEdge = 124;
    static constexpr int kBannerWidth = 880;

    // What the stage shows for one state of the page.
    struct Look {
        bool looking = false;
        bool accessMissing = false;
        ScanStage::Texts texts;
        WorkingReadoutsModel readouts;
    };

protected:
    // `banner` makes the access banner (none offers none).
    LookStage(ScanStage::Subject subject, Look look, std::function<void()> start, std::function<QWidget*()> banner,
              QWidget* parent);

    // Moves the stage to `look`; its texts and the banner change only with the access.
    void showLook(Look look);

private:
    void refreshBanner();

    bool accessMissing_;
    std::function<QWidget*()> makeBanner_;
    QWidget* banner_ = nullptr;
    ScanStage* stage_;
};

}  // namespace vantry
