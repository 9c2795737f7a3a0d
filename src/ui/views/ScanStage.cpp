#include "ui/views/ScanStage.h"

#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionScope.h"
#include "ui/views/ScanLaunch.h"
#include "ui/views/WorkingReadouts.h"

#include <QVBoxLayout>

namespace vantry {

namespace {

constexpr AnimationSpec kEdgeSpring = AnimationSpec::spring(0.42, 0.86);

}  // namespace

ScanStage::ScanStage(Phase phase, Subject subject, double launchEdge, double workingEdge, Texts texts,
                     std::function<void()> action, QWidget* preface, WorkingReadoutsModel working,
                     MotionHandover handover, QWidget* parent)
    : QWidget(parent),
      phase_(phase),
      subject_(std::move(subject)),
      launchEdge_(launchEdge),
      workingEdge_(workingEdge),
      handover_(handover),
      edge_(new MotionScope(kEdgeSpring, phase == Phase::working ? workingEdge : launchEdge, this)) {
    const double edge = edge_->value();
    artwork_ = subject_.make ? subject_.make(edge) : new QWidget;
    heading_ = new ScanLaunchHeading(texts.heading, texts.subheading);
    actions_ = new ScanLaunchActions(texts.actionLabel, texts.reassurance, preface, nullptr, std::move(action));
    readouts_ = new WorkingReadouts(std::move(working));

    ScanLaunch::layColumn(this, {kSidePadding, kSpacing, kMinimumGap},
                          {{heading_, {}}, {artwork_, Qt::AlignHCenter}, {actions_, Qt::AlignHCenter}, {readouts_, {}}});

    const bool launching = phase_ == Phase::launch;
    heading_->setVisible(launching);
    actions_->setVisible(launching);
    readouts_->setVisible(!launching);
    connect(edge_, &MotionScope::valueChanged, this, &ScanStage::applyEdge);
}

double ScanStage::artworkEdge() const { return edge_->value(); }

void ScanStage::applyEdge(double edge) {
    if (subject_.setEdge) subject_.setEdge(artwork_, edge);
    updateGeometry();
}

void ScanStage::setPhase(Phase phase) {
    if (phase == phase_) return;
    phase_ = phase;
    const bool reduce = KitEnvironment::of(this).reduceMotion || KitEnvironment::systemReduceMotion();
    edge_->change(phase == Phase::working ? workingEdge_ : launchEdge_, reduce);
    if (phase == Phase::working) {
        handover_.swap(heading_, nullptr, false);
        handover_.swap(actions_, readouts_, true);
    } else {
        handover_.swap(readouts_, actions_, true);
        handover_.swap(nullptr, heading_, false);
    }
}

void ScanStage::setTexts(const Texts& texts) {
    heading_->setTexts(texts.heading, texts.subheading);
    actions_->setActionLabel(texts.actionLabel);
    actions_->setReassurance(texts.reassurance);
}

void ScanStage::setWorking(WorkingReadoutsModel working) { readouts_->setModel(std::move(working)); }

void ScanStage::setPreface(QWidget* preface) { actions_->setPreface(preface); }

}  // namespace vantry
