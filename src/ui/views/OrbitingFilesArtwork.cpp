/*
 * Draws file icons orbiting a subject widget and drives their animation. OrbitingFilesArtwork
 * gathers edge, active state, Reduce Motion and window visibility in refresh() and passes them to
 * OrbitingIcons, which starts or stops its timeline accordingly. Each timeline frame reads the
 * clock into frameTime_ and asks for a repaint, and painting computes the poses from that stored
 * time. The icon layer and the subject are both children of the artwork, with the subject raised
 * above the icons.
 */
#include "ui/views/OrbitingFilesArtwork.h"

#include "ui/views/AccessibilityHidden.h"
#include "ui/views/ArtworkLookups.h"
#include "ui/views/FrameTimeline.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/WindowVisibilityWatcher.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace vantry {

OrbitingIcons::OrbitingIcons(QWidget* parent)
    : QWidget(parent),
      clock_(&OrbitingFilesPlan::referenceSeconds),
      timeline_(new FrameTimeline(kMaxFramesPerSecond, this)) {
    // The layer covers the whole artwork, so mouse events must pass through it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    frameTime_ = clock_();
    connect(timeline_, &FrameTimeline::frame, this, &OrbitingIcons::frame);
}

void OrbitingIcons::setState(double edge, bool active, bool reduceMotion, bool windowVisible) {
    // refresh() also runs on every resize, mostly with the same values; returning here avoids
    // needless repaints.
    if (edge == edge_ && active == active_ && reduceMotion == reduceMotion_ && windowVisible == windowVisible_) return;
    edge_ = edge;
    active_ = active;
    reduceMotion_ = reduceMotion;
    windowVisible_ = windowVisible;
    refreshTimeline();
    update();
}

bool OrbitingIcons::isTicking() const {
    return timeline_->isRunning();
}

void OrbitingIcons::refreshTimeline() {
    const bool run = active_ && !reduceMotion_ && windowVisible_ && edge_ > 0;
    // Reads the time again on starting, so that the first paint does not use the time at which the
    // layer last stopped.
    if (timeline_->setRunning(run) && run) frameTime_ = clock_();
}

// The clock is called at once, so it must not be empty. No repaint is requested; the new time
// shows at the next one.
void OrbitingIcons::setClock(std::function<double()> clock) {
    clock_ = std::move(clock);
    frameTime_ = clock_();
}

void OrbitingIcons::frame() {
    frameTime_ = clock_();
    update();
}

// One pose per slot, in the order of iconSlots(); paintEvent() relies on that order to match poses
// with pictures.
std::vector<OrbitingFilesPlan::Pose> OrbitingIcons::poses() const {
    std::vector<OrbitingFilesPlan::Pose> result;
    for (const Slot& slot : OrbitingFilesPlan::iconSlots()) {
        // Under Reduce Motion the time plays no part, so the result stays the same from call to
        // call.
        const OrbitingFilesPlan::Place place = reduceMotion_
                                                   ? OrbitingFilesPlan::restingPlace(slot.ring, slot.index)
                                                   : OrbitingFilesPlan::place(slot.ring, slot.index, frameTime_);
        result.push_back(OrbitingFilesPlan::pose(slot, edge_, place, active_));
    }
    return result;
}

void OrbitingIcons::paintEvent(QPaintEvent*) {
    if (!active_ || edge_ <= 0) return;
    const qreal ratio = devicePixelRatioF();
    // Each kind's picture is made once per size, a little larger than its
    // side so the arrival's overshoot stays sharp.
    constexpr double kHeadroom = 1.25;
    // The key includes the pixel ratio, so moving to a screen of another density rebuilds the
    // pictures. It starts at -1, which no positive edge can equal, so the first paint builds them.
    if (iconsSide_ != edge_ * ratio) {
        iconsSide_ = edge_ * ratio;
        icons_.clear();
        for (const Slot& slot : OrbitingFilesPlan::iconSlots()) {
            // An edge of 100 at ratio 2 and an icon scale of 0.2 asks for 100 × 0.2 × 1.25 × 2 =
            // 50 pixels. The minimum of 1 keeps a tiny edge from asking for an empty picture.
            const int pixels =
                std::max(1, static_cast<int>(std::ceil(edge_ * slot.ring.iconScale * kHeadroom * ratio)));
            QPixmap pixmap = iconForContentType(slot.kind).pixmap(QSize(pixels, pixels));
            pixmap.setDevicePixelRatio(ratio);
            icons_.push_back(pixmap);
        }
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre = QRectF(rect()).center();
    const std::vector<OrbitingFilesPlan::Pose> all = poses();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const OrbitingFilesPlan::Pose& pose = all[i];
        const double side = pose.side * pose.scale;
        // Poses that would show nothing are skipped, but i still advances, so the pictures stay
        // matched.
        if (pose.opacity <= 0 || side <= 0) continue;
        painter.setOpacity(pose.opacity);
        const QRectF box(centre.x() + pose.x - side / 2, centre.y() + pose.y - side / 2, side, side);
        // The source rectangle is in the picture's own pixels, so size() is used without dividing
        // by the pixel ratio.
        painter.drawPixmap(box, icons_[i], QRectF(QPointF(), icons_[i].size()));
    }
}

OrbitingFilesArtwork::OrbitingFilesArtwork(double edge, bool active, QWidget* subject, QWidget* parent)
    : QWidget(parent),
      edge_(edge),
      active_(active),
      subject_(subject),
      icons_(new OrbitingIcons(this)),
      watcher_(new WindowVisibilityWatcher(this)) {
    hideFromAccessibility(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Makes the artwork the subject's parent and thus its owner. The subject must not be null, as
    // it is used here and in refresh() unchecked.
    subject_->setParent(this);
    subject_->raise();
    connect(watcher_, &WindowVisibilityWatcher::visibilityChanged, this, &OrbitingFilesArtwork::refresh);
    refresh();
}

void OrbitingFilesArtwork::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    // Activity changes sideHint through side(), so the layout has to ask again. refresh() follows
    // because the layout may leave the size as it was, and then no resize event comes.
    updateGeometry();
    refresh();
}

void OrbitingFilesArtwork::setEdge(double edge) {
    if (edge == edge_) return;
    edge_ = edge;
    updateGeometry();
    refresh();
}

bool OrbitingFilesArtwork::windowVisible() const {
    return watcher_->isVisible();
}

// A negative edge counts as 0. With the factor 2.1956, an edge of 100 gives 219.56 while active,
// which sizeHint() rounds up to 220.
double OrbitingFilesArtwork::side() const {
    const double edge = std::max(edge_, 0.0);
    return active_ ? edge * OrbitingFilesPlan::extentFactor() : edge;
}

QSize OrbitingFilesArtwork::sizeHint() const {
    const int pixels = static_cast<int>(std::ceil(side()));
    return {pixels, pixels};
}

void OrbitingFilesArtwork::refresh() {
    icons_->setState(edge_, active_, KitEnvironment::of(this).reduceMotion, watcher_->isVisible());
    icons_->setGeometry(rect());
    const int edge = static_cast<int>(std::lround(std::max(edge_, 0.0)));
    // Centres the subject in the actual size, not the hinted one: at 220 wide with an edge of 100
    // it starts at 60.
    subject_->setGeometry((width() - edge) / 2, (height() - edge) / 2, edge, edge);
}

bool OrbitingFilesArtwork::event(QEvent* event) {
    // Reduce Motion can change while the artwork is shown, and this event is how it gets to the
    // icons.
    if (event->type() == KitEnvironment::changeEventType()) refresh();
    return QWidget::event(event);
}

void OrbitingFilesArtwork::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    refresh();
}

}  // namespace vantry
