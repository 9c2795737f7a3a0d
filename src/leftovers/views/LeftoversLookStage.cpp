#include "leftovers/views/LeftoversLookStage.h"

#include "leftovers/LeftoversLookReadouts.h"
#include "leftovers/LeftoversWording.h"
#include "leftovers/views/LeftoversArtwork.h"
#include "ui/DesignTokens.h"
#include "ui/views/ScanFrameArtwork.h"
#include "ui/views/ScanStage.h"

namespace vantry {

namespace {

ScanStage::Texts stageTexts(bool accessMissing) {
    return {QObject::tr("Apps leave their things behind when they go"),
            QObject::tr("Settings, saved data and caches stay in your home folder after the app itself is gone. Nothing "
                        "points at them and nothing cleans them up."),
            QObject::tr(LeftoversWording::lookAction), QString::fromStdString(leftoversLookReassurance(accessMissing))};
}

ScanStage::Subject framedFolders(bool looking) {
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
    return subject;
}

LookStage::Look lookOf(const LeftoversLookStage::State& state, const std::function<void()>& stop) {
    return {state.isLooking, state.fullDiskAccessMissing, stageTexts(state.fullDiskAccessMissing),
            leftoversLookReadouts(state.progress, stop)};
}

}  // namespace

LeftoversLookStage::LeftoversLookStage(State state, std::function<void()> start, std::function<void()> stop,
                                       std::function<QWidget*()> banner, QWidget* parent)
    : LookStageOf(framedFolders(state.isLooking), &lookOf, std::move(state), std::move(start), std::move(stop),
                  std::move(banner), parent) {}

void LeftoversLookStage::artworkLooking(bool looking) {
    if (auto* frame = qobject_cast<ScanFrameArtwork*>(stage()->artwork())) frame->setFramed(looking);
}

}  // namespace vantry
