/*
 * Builds a single scan stage and keeps it in step with a State value. The constructor gives the
 * stage its phase, texts, readouts and artwork; setState pushes fresh values into that same stage,
 * so progress arrives without rebuilding widgets. Both the phase and the frame around the picture
 * follow isRunning. The stop callback stays in a member because every new readouts model needs a
 * copy of it, while run is handed over once.
 */
#include "checkup/views/CheckupStart.h"

#include "checkup/CheckupPageWording.h"
#include "checkup/views/CheckupViewSupport.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/DesignTokens.h"
#include "ui/views/MacArtwork.h"
#include "ui/views/ScanFrameArtwork.h"
#include "ui/views/ScanStage.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

// The computer's picture, drawn from the launch edge's raster over
// whatever square the scan frame gives it as the stage moves between phases.
class ComputerPicture : public QWidget {
public:
    explicit ComputerPicture(double edge) : picture_(MacArtwork::picture(CheckupStart::kLaunchEdge)) {
        // Whole pixels, rounded up, and no negative size: an edge of 123.2 gives 124, an edge of
        // -5 gives 0.
        const int side = static_cast<int>(std::ceil(std::max(0.0, edge)));
        resize(side, side);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hideFromAccessibility(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (picture_.isNull()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const int side = static_cast<int>(CheckupStart::kLaunchEdge);
        const QPixmap drawn = picture_.pixmap(QSize(side, side), devicePixelRatioF());
        // The source rectangle is in the pixmap's own device pixels, up to 368 a side at a ratio
        // of 2, so the whole picture is scaled into the widget at its current size.
        painter.drawPixmap(QRectF(rect()), drawn, QRectF(QPointF(0, 0), QSizeF(drawn.size())));
    }

private:
    QIcon picture_;
};

ScanStage::Texts texts(const CheckupStart::State& state) {
    // Read anew at each call, so the sentence about the last run is worded for the moment of the
    // latest state and does not age by itself.
    const Date now = std::chrono::system_clock::now();
    return {qtext(CheckupPageWording::startHeading(state.computerName)),
            qtext(CheckupPageWording::startSubheading(state.checkCount)),
            qtext(CheckupPageWording::startActionLabel(state.isRunning)),
            qtext(CheckupPageWording::startReassurance(state.lastRun, now))};
}

ScanStage::Phase phaseOf(const CheckupStart::State& state) {
    return state.isRunning ? ScanStage::Phase::working : ScanStage::Phase::launch;
}

}  // namespace

WorkingReadoutsModel CheckupStart::workingModel(const State& state, std::function<void()> stop) {
    return WorkingReadoutsModel::checkup(state.category, state.completed, state.planned, std::move(stop),
                                         state.computerName);
}

CheckupStart::CheckupStart(State state, std::function<void()> run, std::function<void()> stop, QWidget* parent)
    : QWidget(parent), state_(std::move(state)), stop_(std::move(stop)) {
    // The computer in the scan frame, framed while a checkup reads it.
    ScanStage::Subject subject;
    const bool framed = state_.isRunning;
    // The factory keeps the value isRunning had at construction; setState brings the frame up to
    // date later.
    subject.make = [framed](double edge) -> QWidget* {
        return new ScanFrameArtwork(edge, tokens::brand2, tokens::brand1, framed, new ComputerPicture(edge));
    };
    subject.setEdge = [](QWidget* artwork, double edge) { static_cast<ScanFrameArtwork*>(artwork)->setEdge(edge); };
    // Reads state_, because the state parameter has already been moved from.
    stage_ = new ScanStage(phaseOf(state_), std::move(subject), kLaunchEdge, kWorkingEdge, texts(state_), std::move(run),
                           nullptr, workingModel(state_, stop_));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(stage_);
}

void CheckupStart::setState(State state) {
    // Stored first, since everything below reads state_. The phase goes last, so the texts,
    // readouts and frame already describe the new state when the stage switches.
    state_ = std::move(state);
    stage_->setTexts(texts(state_));
    stage_->setWorking(workingModel(state_, stop_));
    if (auto* frame = qobject_cast<ScanFrameArtwork*>(stage_->artwork())) frame->setFramed(state_.isRunning);
    stage_->setPhase(phaseOf(state_));
}

}  // namespace vantry
