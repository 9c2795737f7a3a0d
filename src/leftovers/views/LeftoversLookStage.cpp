#include "leftovers/views/LeftoversLookStage.h"

#include "leftovers/LeftoversLookReadouts.h"
#include "leftovers/LeftoversWording.h"
#include "leftovers/views/LeftoversArtwork.h"
#include "ui/DesignTokens.h"
#include "ui/views/ScanFrameArtwork.h"
#include "ui/views/ScanStage.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vantry {

namespace {

ScanStage::Texts stageTexts(bool accessMissing) {
    return {QObject::tr("Apps leave their things behind when they go"),
            QObject::tr("Settings, saved data and caches stay in your home folder after the app itself is gone. Nothing "
                        "points at them and nothing cleans them up."),
            QObject::tr(LeftoversWording::lookAction), QString::fromStdString(leftoversLookReassurance(accessMissing))};
}

}  // namespace

LeftoversLookStage::LeftoversLookStage(State state, std::function<void()> start, std::function<void()> stop,
                                       std::function<QWidget*()> banner, QWidget* parent)
    : QWidget(parent), state_(std::move(state)), stop_(std::move(stop)), makeBanner_(std::move(banner)) {
    const bool looking = state_.isLooking;
    ScanStage::Subject subject;
    subject.make = [looking](double edge) -> QWidget* {
        return new ScanFrameArtwork(edge, tokens::brand2, tokens::brand1, looking, new LeftoversArtwork(edge));
    };
    subject.setEdge = [](QWidget* artwork, double edge) {
        if (auto* frame = qobject_cast<ScanFrameArtwork*>(artwork)) {
            frame->setEdge(edge);
            if (auto* folders = qobject_cast<LeftoversArtwork*>(frame->subject())) folders->setEdge(edge);
        }
    };
    stage_ = new ScanStage(looking ? ScanStage::Phase::working : ScanStage::Phase::launch, std::move(subject), kLaunchEdge,
                           kWorkingEdge, stageTexts(state_.fullDiskAccessMissing), std::move(start), nullptr,
                           leftoversLookReadouts(state_.progress, stop_));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(stage_);
    refreshBanner();
}

void LeftoversLookStage::setState(State state) {
    const bool accessChanged = state.fullDiskAccessMissing != state_.fullDiskAccessMissing;
    state_ = std::move(state);
    if (auto* frame = qobject_cast<ScanFrameArtwork*>(stage_->artwork())) frame->setFramed(state_.isLooking);
    stage_->setWorking(leftoversLookReadouts(state_.progress, stop_));
    stage_->setPhase(state_.isLooking ? ScanStage::Phase::working : ScanStage::Phase::launch);
    if (accessChanged) {
        stage_->setTexts(stageTexts(state_.fullDiskAccessMissing));
        refreshBanner();
    }
}

void LeftoversLookStage::refreshBanner() {
    QWidget* banner = nullptr;
    if (state_.fullDiskAccessMissing && makeBanner_) {
        banner = new QWidget;
        auto* row = new QHBoxLayout(banner);
        row->setContentsMargins(0, 0, 0, 0);
        QWidget* made = makeBanner_();
        made->setMaximumWidth(880);
        row->addWidget(made);
    }
    banner_ = banner;
    stage_->setPreface(banner);
}

}  // namespace vantry
