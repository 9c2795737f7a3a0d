/*
 * Shows the disk scan screen as a live view of DiskScanState: one widget draws the artwork, the
 * other wraps the shared ScanStage and feeds it texts, readouts and phase. Neither passes data to
 * the other; each listens to the state's signals and reads the state again in its own refresh. The
 * stage makes the artwork through a factory and sends it new edges through a second callback.
 * Button presses look up the disk service when they happen, so the state must outlive both widgets
 * but the service may be absent.
 */
#include "disk/views/DiskScanStage.h"

#include "disk/VolumePickerWording.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskServicing.h"
#include "disk/services/VolumePickerContent.h"
#include "disk/views/DrivePicture.h"
#include "disk/views/VolumePickerGrid.h"
#include "files/DiskFormat.h"
#include "model/services/AppServices.h"
#include "platform/SystemRoot.h"
#include "ui/DesignTokens.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/ScanFrameArtwork.h"
#include "ui/views/ScanStage.h"

#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

QString qtext(const std::string& text) { return QString::fromStdString(text); }

bool scanRunning(const DiskScanState& scan) { return scan.phase().kind == DiskScanState::Phase::Kind::scanning; }

ScanStage::Texts stageTexts(const DiskScanState& scan) {
    // Built without a service because only wording is read here; the launch button builds its own
    // content with the service when pressed.
    const VolumePickerContent content(scan, nullptr);
    return {qtext(content.heading()), qtext(content.subheading()), qtext(content.actionLabel()),
            qtext(content.reassurance())};
}

}  // namespace

// MARK: DiskScanSubject

DiskScanSubject::DiskScanSubject(DiskScanState& scan, double edge, QWidget* parent)
    : QWidget(parent), scan_(scan), edge_(edge), grid_(new VolumePickerGrid(scan, this)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Progress is not listened to here, so byte and file counts ticking up leave the artwork
    // alone.
    for (auto signal : {&DiskScanState::volumesChanged, &DiskScanState::phaseChanged})
        connect(&scan_, signal, this, &DiskScanSubject::refresh);
    refresh();
}

void DiskScanSubject::refresh() {
    scanning_ = scanRunning(scan_);
    const auto selected = scan_.selectedVolume();
    // The key decides when the drive picture is built again: id "a" mounted at "/" with role 0
    // gives "a|/|0". A change to any other property of the volume keeps the present picture.
    const std::optional<std::string> pictured =
        selected ? std::optional(selected->id + "|" + selected->mountPath + "|" + std::to_string(int(selected->role)))
                 : std::nullopt;
    if (pictured != pictured_) {
        ChildSwap::retire(frame_);
        // Cleared before the choice is tested, so that with no chosen volume the code below finds
        // no frame instead of the outgoing one.
        frame_ = nullptr;
        pictured_ = pictured;
        if (selected) {
            frame_ = new ScanFrameArtwork(edge_, tokens::brand2, tokens::brand1, scanning_,
                                          new DrivePicture(*selected, edge_), this);
        }
    }
    grid_->setVisible(!scanning_);
    grid_->setAttribute(Qt::WA_TransparentForMouseEvents, scanning_);
    if (frame_) {
        // The frame is hidden, not destroyed, when a scan ends, so the next scan of the same
        // volume uses it again.
        frame_->setFramed(scanning_);
        frame_->setVisible(scanning_);
    }
    place();
}

void DiskScanSubject::setEdge(double edge) {
    // NaN, infinite and negative edges all become 0. This also keeps the comparison below
    // meaningful, since NaN never equals itself.
    edge = std::isfinite(edge) ? std::max(0.0, edge) : 0.0;
    if (edge == edge_) return;
    edge_ = edge;
    if (frame_) {
        frame_->setEdge(edge_);
        // The picture is resized along with its frame, because an edge change does not alter the
        // key and so never builds a new one.
        if (auto* picture = qobject_cast<DrivePicture*>(frame_->subject())) picture->setEdge(edge_);
    }
    place();
}

QSize DiskScanSubject::sizeHint() const {
    // An empty QSize is -1 by -1, so while scanning the grid loses both comparisons below and only
    // the frame counts.
    const QSize gridSize = scanning_ ? QSize() : grid_->sizeHint();
    // Outside a scan a square of the edge stands in for the frame, so the hint never falls below
    // edge by edge.
    const QSize frameSize = frame_ && scanning_ ? frame_->size() : QSize(std::lround(edge_), std::lround(edge_));
    const int width = std::max(gridSize.width(), frameSize.width());
    int height = std::max(gridSize.height(), frameSize.height());
    // At an edge of 124 the height stops at 217; the width is not capped.
    if (scanning_) height = std::min<int>(height, static_cast<int>(std::lround(kScanningHeightShare * edge_)));
    return {width, height};
}

void DiskScanSubject::place() {
    const auto centred = [this](QWidget* child, QSize size) {
        // A child larger than the widget gets a negative offset and overhangs both sides equally:
        // 140 in a width of 100 starts at -20.
        child->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
    };
    centred(grid_, grid_->sizeHint());
    if (frame_) centred(frame_, frame_->size());
    // The size policy is fixed, so the layout follows the size hint and must be told that it may
    // have changed.
    updateGeometry();
}

void DiskScanSubject::resizeEvent(QResizeEvent*) { place(); }

// MARK: DiskScanStage

WorkingReadoutsModel DiskScanStage::workingModel(const DiskScanState& scan, std::function<void()> stop,
                                                 const std::string& home) {
    const ScanProgress& progress = scan.progress();
    const auto selected = scan.selectedVolume();
    WorkingReadoutsModel model;
    model.title = VolumePickerWording::workingTitle(selected ? std::optional(selected->name) : std::nullopt);
    const auto [value, unit] = splitByteCount(progress.bytesSeen);
    model.heroValue = value;
    model.heroUnit = unit;
    // The plain number beside the worded value, held at 0 or above.
    model.heroNumber = static_cast<double>(std::max<std::int64_t>(progress.bytesSeen, 0));
    model.detail = VolumePickerWording::filesMeasured(progress.filesSeen);
    model.ticker = VolumePickerWording::ticker(progress.currentPath, home);
    model.stopTitle = "Stop";
    model.onStop = std::move(stop);
    return model;
}

DiskScanStage::DiskScanStage(DiskScanState& scan, QWidget* parent) : QWidget(parent), scan_(scan) {
    DiskScanState* state = &scan_;
    ScanStage::Subject subject;
    subject.make = [state](double edge) -> QWidget* { return new DiskScanSubject(*state, edge); };
    subject.setEdge = [](QWidget* artwork, double edge) { static_cast<DiskScanSubject*>(artwork)->setEdge(edge); };
    auto stop = [this] {
        if (DiskServicing* disk = service()) disk->stopScan();
    };
    // The phase is passed at construction, so a screen opened during a running scan starts on the
    // working face.
    stage_ = new ScanStage(scanRunning(scan_) ? ScanStage::Phase::working : ScanStage::Phase::launch, std::move(subject),
                           kLaunchEdge, kWorkingEdge, stageTexts(scan_),
                           [this] { VolumePickerContent(scan_, service()).primaryAction(); }, nullptr,
                           workingModel(scan_, stop, homeFolder()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(stage_);
    for (auto signal : {&DiskScanState::volumesChanged, &DiskScanState::phaseChanged, &DiskScanState::resultsChanged,
                        &DiskScanState::progressChanged})
        connect(&scan_, signal, this, &DiskScanStage::refresh);
}

// The cast holds because the factory given to the stage makes nothing but DiskScanSubject.
DiskScanSubject* DiskScanStage::subject() const { return static_cast<DiskScanSubject*>(stage_->artwork()); }

DiskServicing* DiskScanStage::service() const {
    const AppServices* services = KitEnvironment::of(this).services;
    return services ? services->disk : nullptr;
}

void DiskScanStage::refresh() {
    // Texts and readouts go in before the phase, so a switch of face finds its content already up
    // to date.
    stage_->setTexts(stageTexts(scan_));
    stage_->setWorking(workingModel(
        scan_,
        [this] {
            if (DiskServicing* disk = service()) disk->stopScan();
        },
        homeFolder()));
    stage_->setPhase(scanRunning(scan_) ? ScanStage::Phase::working : ScanStage::Phase::launch);
}

}  // namespace vantry
