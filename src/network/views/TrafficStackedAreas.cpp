#include "network/views/TrafficStackedAreas.h"

#include "network/services/NetworkTabState.h"
#include "network/views/TrafficColor.h"
#include "ui/views/GroundImage.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/OutlinePath.h"
#include "ui/views/WindowVisibilityWatcher.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

namespace vantry {

TrafficStackedAreas::TrafficStackedAreas(NetworkTabState& network, std::vector<std::string> appIDs, double window,
                                         QWidget* parent)
    : QWidget(parent), network_(network), appIDs_(std::move(appIDs)), window_(window),
      clock_([] {
          return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
      }),
      frames_(new QTimer(this)), settle_(new QTimer(this)), visibility_(new WindowVisibilityWatcher(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    // Woken for the frame that shows the next step, not polled: a coarse
    // timer may fire before it and wake twice for one frame.
    frames_->setSingleShot(true);
    frames_->setTimerType(Qt::PreciseTimer);
    connect(frames_, &QTimer::timeout, this, &TrafficStackedAreas::frame);
    settle_->setSingleShot(true);
    settle_->setInterval(kSettleAfterMs);
    connect(settle_, &QTimer::timeout, this, [this] {
        series_.settle();
        evaluateFrames();
        update();
    });
    connect(visibility_, &WindowVisibilityWatcher::visibilityChanged, this, [this] { evaluateFrames(); });
    // Samples are taken whether or not the chart is seen.
    connect(&network_, &NetworkTabState::usageChanged, this, &TrafficStackedAreas::ingest);
}

void TrafficStackedAreas::setAppIDs(std::vector<std::string> appIDs) {
    if (appIDs == appIDs_) return;
    appIDs_ = std::move(appIDs);
    update();
}

void TrafficStackedAreas::setWindow(double window) {
    if (window == window_) return;
    window_ = window;
    update();
}

void TrafficStackedAreas::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (series_.samples().empty()) series_.seed(appIDs_, network_.usageHistory(), clock_());
}

void TrafficStackedAreas::ingest() {
    const double now = clock_();
    series_.ingest(network_.usage(), now, window_);
    settle_->start();
    evaluateFrames();
    if (isAnimating()) {
        // The new sample sets a new course: its paint times the steps afresh.
        drawnAt_ = now;
        keepUnderlay();
    }
    update();
}

double TrafficStackedAreas::pixelsPerSecond() const {
    return window_ > 0 ? width() * devicePixelRatioF() / window_ : 0;
}

void TrafficStackedAreas::frame() {
    ++framesWoken_;
    const double now = clock_();
    const double head = series_.head(now);
    if (std::abs(head - paintedHead_) * pixelsPerSecond() >= kFrameStepPixels) {
        keepUnderlay();
        drawnAt_ = now;
        update();  // its paint times the next frame from what it drew
    } else {
        scheduleFrame(paintedHead_, now);
    }
}

// The head eases towards the newest sample: the next frame falls when it has
// moved one step past `drawn`, never sooner than the frame budget allows.
// A glide with no step left waits for the settle alone.
void TrafficStackedAreas::scheduleFrame(double drawn, double now) {
    frames_->stop();
    const double pps = pixelsPerSecond();
    const std::optional<double> at = pps > 0 ? series_.headReaches(drawn + kFrameStepPixels / pps) : std::nullopt;
    if (!at) return;
    const double wait = std::max({*at - now, drawnAt_ + 1.0 / kMaxFPS - now, 0.001});
    frames_->start(static_cast<int>(std::ceil(wait * 1000)));
}

TrafficStackedAreas::UnderlayKey TrafficStackedAreas::underlayKey() const {
    return {size(), mapTo(QWidget::window(), QPoint(0, 0)), devicePixelRatioF(),
            static_cast<int>(KitEnvironment::of(this).colorScheme)};
}

// Taken outside a paint (it paints the widgets under the chart), and again
// only when what it was taken for changed.
void TrafficStackedAreas::keepUnderlay() {
    if (!isVisible() || isWindow()) return;
    const UnderlayKey key = underlayKey();
    if (keepsUnderlay() && key == underlayKey_) return;
    underlay_ = groundImage(this);
    underlayKey_ = key;
    ++underlaysTaken_;
    // The chart now covers its rectangle itself: Qt leaves it out of the paints under it.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

// What lies under the chart is Qt's to paint again, as for any widget.
void TrafficStackedAreas::dropUnderlay() {
    if (!keepsUnderlay()) return;
    underlay_ = QImage();
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

bool TrafficStackedAreas::animates() const {
    return visibility_->isVisible() && !KitEnvironment::of(this).reduceMotion;
}

bool TrafficStackedAreas::isAnimating() const { return gliding_; }

void TrafficStackedAreas::evaluateFrames() {
    const bool run = animates() && !series_.settled();
    if (run && !gliding_) scheduleFrame(paintedHead_, clock_());
    if (!run) frames_->stop();
    gliding_ = run;
}

bool TrafficStackedAreas::event(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == KitEnvironment::changeEventType()) {
        dropUnderlay();
        evaluateFrames();
    } else if (type == QEvent::Resize || type == QEvent::Move || type == QEvent::Hide ||
               type == QEvent::ParentChange || type == QEvent::PaletteChange || type == QEvent::StyleChange) {
        dropUnderlay();
    }
    return QWidget::event(event);
}

// Still pictures rest the right edge on the newest sample.
bool TrafficStackedAreas::restsOnNewest() const { return !animates() || series_.settled(); }

std::vector<TrafficStackedSeries::Band> TrafficStackedAreas::currentBands() const {
    return series_.bands(appIDs_, window_, width(), height(), clock_(), restsOnNewest());
}

void TrafficStackedAreas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (keepsUnderlay()) {
        painter.drawImage(QRectF(rect()), underlay_);
        // Moved in the window by an ancestor, or onto another screen: this one
        // picture stands on the old underlay, the next on what Qt paints.
        if (underlayKey() != underlayKey_) {
            QMetaObject::invokeMethod(this, [this] {
                dropUnderlay();
                update();
            }, Qt::QueuedConnection);
        }
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const ViewEnvironment environment = KitEnvironment::of(this);
    const double now = clock_();
    const bool settled = restsOnNewest();
    paintedHead_ = series_.head(now, settled);
    if (gliding_) scheduleFrame(paintedHead_, now);
    for (const auto& band : series_.bands(appIDs_, window_, width(), height(), now, settled)) {
        QPainterPath path = painterPath(band.outline);
        path.setFillRule(Qt::WindingFill);
        painter.fillPath(path, toQColor(environment.color(trafficColor(band.appID).at(0.85))));
    }
}

}  // namespace vantry
