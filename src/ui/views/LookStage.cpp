/*
 * Puts one scan stage in a layout without margins and moves it between its launch and working
 * phases as new looks arrive. The constructor and showLook both go through refreshBanner, which
 * makes the banner or clears it.
 */
#include "ui/views/LookStage.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vantry {

LookStage::LookStage(ScanStage::Subject subject, Look look, std::function<void()> start,
                     std::function<QWidget*()> banner, QWidget* parent)
    : QWidget(parent), accessMissing_(look.accessMissing), makeBanner_(std::move(banner)) {
    stage_ = new ScanStage(look.looking ? ScanStage::Phase::working : ScanStage::Phase::launch, std::move(subject),
                           kLaunchEdge, kWorkingEdge, std::move(look.texts), std::move(start), nullptr,
                           std::move(look.readouts));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(stage_);
    refreshBanner();
}

void LookStage::showLook(Look look) {
    const bool accessChanged = look.accessMissing != accessMissing_;
    accessMissing_ = look.accessMissing;
    // The readouts go in before the phase, so a switch to working finds this look's readouts
    // already set.
    stage_->setWorking(std::move(look.readouts));
    stage_->setPhase(look.looking ? ScanStage::Phase::working : ScanStage::Phase::launch);
    if (accessChanged) {
        stage_->setTexts(look.texts);
        refreshBanner();
    }
}

void LookStage::refreshBanner() {
    QWidget* banner = nullptr;
    if (accessMissing_ && makeBanner_) {
        banner = new QWidget;
        auto* row = new QHBoxLayout(banner);
        row->setContentsMargins(0, 0, 0, 0);
        // The maker runs anew each time access goes missing, and its result is used at once, so it
        // must return a widget.
        QWidget* made = makeBanner_();
        made->setMaximumWidth(kBannerWidth);
        row->addWidget(made);
    }
    banner_ = banner;
    stage_->setPreface(banner);
}

}  // namespace vantry
