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

#include <chrono>
#include <cmath>

namespace vantry {

TrafficStackedAreas::TrafficStackedAreas(NetworkTabState& network, std::vector<std::string> appIDs, double window,
                                         QWidget* parent)
    : QWidget(parent), network_(network), appIDs_(std::move(appIDs)), window_(window),
      clock_([] {
          return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
      }),
      frames_(new QTimer(this)), settle_(new QTimer(this)), visibility_(new WindowVisibilityWatcher(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    frames_->setInterval(static_cast<int>(1000 / kMaxFPS));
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
    series_.ingest(network_.usage(), clock_(), window_);
    settle_->start();
    evaluateFrames();
    if (isAnimating()) keepUnderlay();
    update();
}

void TrafficStackedAreas::frame() {
    const double pixelsPerSecond = window_ > 0 ? width() * devicePixelRatioF() / window_ : 0;
    if (std::abs(series_.head(clock_()) - paintedHead_) * pixelsPerSecond < kFrameStepPixels) return;
    keepUnderlay();
    update();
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

bool TrafficStackedAreas::isAnimating() const { return frames_->isActive(); }

void TrafficStackedAreas::evaluateFrames() {
    const bool run = animates() && !series_.settled();
    if (run && !frames_->isActive()) frames_->start();
    if (!run) frames_->stop();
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
    for (const auto& band : series_.bands(appIDs_, window_, width(), height(), now, settled)) {
        QPainterPath path = painterPath(band.outline);
        path.setFillRule(Qt::WindingFill);
        painter.fillPath(path, toQColor(environment.color(trafficColor(band.appID).at(0.85))));
    }
}

}  // namespace vantry
