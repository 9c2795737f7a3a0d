/*
 * Paints a shaded picture whose inputs are the progress fraction and two clock values read at the
 * time of the last frame. Setters, timer frames and window events do not draw; they update state,
 * start or stop the timeline and request a repaint. Painting then works out the inputs and shades
 * again only if they or the size have changed.
 */
#include "ui/views/ProgressPlate.h"

#include "platform/qt/LowPowerMode.h"
#include "ui/ProgressBarShader.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/FrameTimeline.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/WindowVisibilityWatcher.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace vantry {

ProgressPlate::ProgressPlate(double cornerRadius, QWidget* parent)
    : QWidget(parent),
      cornerRadius_(cornerRadius),
      savingPower_(LowPowerMode::shared().isEnabled()),
      now_([] { return Clock::now(); }),
      timeline_(new FrameTimeline(kMaxFramesPerSecond, this)),
      watcher_(new WindowVisibilityWatcher(this)) {
    hideFromAccessibility(this);
    // Set in the body because it needs `now_`, which is declared after it and so initialised
    // later.
    frameTime_ = now_();
    connect(timeline_, &FrameTimeline::frame, this, &ProgressPlate::frame);
    connect(watcher_, &WindowVisibilityWatcher::visibilityChanged, this, &ProgressPlate::refreshTimeline);
    connect(&LowPowerMode::shared(), &LowPowerMode::changed, this, [this](bool enabled) {
        // Stored before the refresh, since `animates()` reads it to decide whether the timeline
        // runs.
        savingPower_ = enabled;
        refreshTimeline();
        update();
    });
}

// Reads the new source at once, so that `frameTime_` never mixes times from two clocks.
void ProgressPlate::setNow(std::function<Clock::time_point()> now) {
    now_ = std::move(now);
    frameTime_ = now_();
}

void ProgressPlate::setFraction(double fraction) {
    // NaN never equals itself, so without the second test setting NaN again would request a
    // repaint every time.
    if (fraction == fraction_ || (std::isnan(fraction) && std::isnan(fraction_))) return;
    fraction_ = fraction;
    update();
}

void ProgressPlate::setWorking(bool working) {
    if (working == working_) return;
    working_ = working;
    const Clock::time_point now = now_();
    clock_.record(working_, now);
    // On stopping, `frameTime_` is left at the last frame, which is what lets the picture hold.
    if (working_) frameTime_ = now;  // the timeline resumes from here
    refreshTimeline();
    update();
}

bool ProgressPlate::animates() const {
    if (KitEnvironment::of(this).reduceMotion || savingPower_) return false;
    return isActiveWindow();
}

bool ProgressPlate::isTicking() const {
    return timeline_->isRunning();
}

// The one place that starts or stops the timeline; call it after a change to any of the three
// conditions.
void ProgressPlate::refreshTimeline() {
    timeline_->setRunning(animates() && working_ && watcher_->isVisible());
}

void ProgressPlate::frame() {
    frameTime_ = now_();
    update();
}

ProgressPlateParameters ProgressPlate::shownParameters() const {
    // Tested first because `animates()` is false here too, and the next line would then show the
    // last mark's values instead of zeros.
    if (KitEnvironment::of(this).reduceMotion) return ProgressPlateParameters::make(fraction_, 0, 0);
    if (!animates()) return ProgressPlateParameters::make(fraction_, clock_.markActivity, clock_.markWarp);
    return ProgressPlateParameters::make(fraction_, clock_.activityAt(frameTime_), clock_.warpAt(frameTime_));
}

QImage ProgressPlate::shade(const QSizeF& size, const ProgressPlateParameters& parameters) {
    // Rounded up, with at least one cell so that the image is never null. A 101 × 21 plate gives
    // 51 × 11 cells, each 101 / 51 ≈ 1.98 wide, so the grid spans the plate exactly.
    const int columns = std::max(1, static_cast<int>(std::ceil(size.width() / kShadingStep)));
    const int rows = std::max(1, static_cast<int>(std::ceil(size.height() / kShadingStep)));
    QImage image(columns, rows, QImage::Format_RGB32);
    const double stepX = size.width() / columns;
    const double stepY = size.height() / rows;
    const ProgressBarShader shader(size.width(), size.height(), parameters);
    for (int row = 0; row < rows; ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int column = 0; column < columns; ++column) {
            // Samples the middle of each cell in plate coordinates: with a step of 1.98 the first
            // column is read at 0.99.
            const Rgba colour = shader.at((column + 0.5) * stepX, (row + 0.5) * stepY);
            line[column] =
                qRgb(static_cast<int>(std::lround(colour.red * 255)), static_cast<int>(std::lround(colour.green * 255)),
                     static_cast<int>(std::lround(colour.blue * 255)));
        }
    }
    return image;
}

bool ProgressPlate::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
            // On appear: the clock learns the state it starts in.
            clock_.record(working_, now_());
            refreshTimeline();
            break;
        case QEvent::WindowActivate:
        // Activation decides `animates()`, so both directions need a new timeline state and a
        // repaint.
        case QEvent::WindowDeactivate:
            refreshTimeline();
            update();
            break;
        default:
            if (event->type() == KitEnvironment::changeEventType()) {
                refreshTimeline();
                update();
            }
            break;
    }
    return QWidget::event(event);
}

void ProgressPlate::paintEvent(QPaintEvent*) {
    const ProgressPlateParameters parameters = shownParameters();
    // A repaint with unchanged inputs and size, as when the plate is uncovered, reuses the picture
    // and skips the shader.
    if (picture_.isNull() || parameters != pictureParameters_ || pictureSize_ != size()) {
        picture_ = shade(size(), parameters);
        pictureParameters_ = parameters;
        pictureSize_ = size();
    }
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // The picture is a full rectangle; the clip gives it round corners, and drawing it into the
    // widget's rectangle scales it up.
    painter.setClipPath(ContinuousShape::roundedRect(QRectF(rect()), cornerRadius_));
    painter.drawImage(QRectF(rect()), picture_);
}

}  // namespace vantry
