/*
 * Draws a picture in a scan frame in three layers: the artwork paints a faint plate, the subject
 * widget paints itself above it, and an overlay child on top adds the x-ray, the sweep and the
 * corners. A timer drives tick, which takes the sweep's position from the wall clock, renews the
 * x-ray from a cached copy of the subject and repaints. Changes of frame, edge, window visibility
 * or environment decide whether the timer runs. The overlay reads the artwork's state directly and
 * keeps none of its own.
 */
#include "ui/views/ScanFrameArtwork.h"

#include "base/Dates.h"
#include "ui/ScanXRay.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/WindowVisibilityWatcher.h"

#include <QDateTime>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantry {

namespace {

constexpr double kCornerShare = 0.26;
constexpr double kArmShare = 0.13;

double secondsSinceReferenceDate() {
    // Wall-clock time, not a count of ticks: late or skipped ticks do not slow the sweep, and
    // frames drawn at the same moment stand at the same position.
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - kReferenceDateUnixSeconds;
}

ScanXRay::Pixels pixelsOf(const QImage& image) {
    // Brings the picture to four bytes a pixel in the order red, green, blue, alpha, with alpha
    // not premultiplied. imageOf builds its image in the same format.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    ScanXRay::Pixels pixels;
    pixels.width = rgba.width();
    pixels.height = rgba.height();
    pixels.rgba.resize(static_cast<std::size_t>(pixels.width * pixels.height * 4));
    for (int y = 0; y < rgba.height(); ++y) {
        // Rows are copied one by one into a buffer without gaps: in a picture 10 pixels wide, row
        // 2 starts at byte 80.
        const auto* line = rgba.constScanLine(y);
        std::copy(line, line + pixels.width * 4, pixels.rgba.begin() + static_cast<std::ptrdiff_t>(y * pixels.width * 4));
    }
    return pixels;
}

QImage imageOf(const ScanXRay::Pixels& pixels) {
    QImage image(pixels.width, pixels.height, QImage::Format_RGBA8888);
    for (int y = 0; y < pixels.height; ++y) {
        std::copy(pixels.rgba.begin() + static_cast<std::ptrdiff_t>(y * pixels.width * 4),
                  pixels.rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * pixels.width * 4), image.scanLine(y));
    }
    return image;
}

}  // namespace

// What lies over the picture: the x-ray, the sweep and the corners.
class ScanFrameOverlay : public QWidget {
public:
    explicit ScanFrameOverlay(ScanFrameArtwork* artwork) : QWidget(artwork), artwork_(artwork) {
        // The overlay covers the whole artwork, so without this it would take the mouse events
        // meant for the subject.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!artwork_->framed_) return;
        const ViewEnvironment environment = KitEnvironment::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF whole(rect());
        const double edge = artwork_->edge_;
        const QPainterPath plate = ContinuousShape::roundedRect(whole, kCornerShare * edge);
        if (artwork_->drawsXRay() && !artwork_->xray_.isNull()) {
            painter.drawImage(artwork_->pictureRect(), artwork_->xray_);
        }
        // The sweep, clipped to the plate.
        painter.save();
        // The glow can reach past the plate's top or bottom and into its rounded corners. The clip
        // ends with restore(), before the corners are stroked, so it does not cut them.
        painter.setClipPath(plate);
        // With an edge of 100 the frame is 145 high: at position 0.48, y is 69.6 and the glow is
        // 75.4 high, from 31.9 to 107.3.
        const double y = std::clamp(artwork_->position_, 0.0, 1.0) * whole.height();
        const double glow = 0.52 * whole.height();
        QLinearGradient band(QPointF(0, y - glow / 2), QPointF(0, y + glow / 2));
        QColor top = qcolor(artwork_->tint_, environment);
        top.setAlphaF(0);
        QColor middle = qcolor(artwork_->tint_, environment);
        // Scales the tint's own alpha instead of replacing it: a tint at 0.5 gives 0.09 here.
        middle.setAlphaF(middle.alphaF() * 0.18);
        QColor bottom = qcolor(artwork_->deepTint_, environment);
        bottom.setAlphaF(0);
        band.setColorAt(0, top);
        band.setColorAt(0.5, middle);
        band.setColorAt(1, bottom);
        painter.fillRect(QRectF(0, y - glow / 2, whole.width(), glow), band);
        QColor line = qcolor(artwork_->tint_, environment);
        line.setAlphaF(line.alphaF() * 0.85);
        painter.fillRect(QRectF(0, y - 0.75, whole.width(), 1.5), line);
        painter.restore();
        // The corners.
        QPen pen(qcolor(artwork_->tint_, environment), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        // The inset of 1.25 is half the pen's width, so the stroke's outer side meets the widget's
        // edge and is not cut off.
        painter.strokePath(ScanFrameArtwork::viewfinderCorners(whole.adjusted(1.25, 1.25, -1.25, -1.25),
                                                               kCornerShare * edge, kArmShare * edge),
                           pen);
    }

private:
    ScanFrameArtwork* artwork_;
};

ScanFrameArtwork::ScanFrameArtwork(double edge, const Color& tint, const Color& deepTint, bool framed, QWidget* subject,
                                   QWidget* parent)
    : QWidget(parent), edge_(edge), tint_(tint), deepTint_(deepTint), framed_(framed), subject_(subject) {
    hideFromAccessibility(this);
    setAttribute(Qt::WA_NoSystemBackground);
    // The subject becomes a child of the artwork, which then owns it. It is held in a QPointer, so
    // if it is deleted elsewhere the checks on subject_ see null.
    if (subject_) subject_->setParent(this);
    overlay_ = new ScanFrameOverlay(this);
    visibility_ = new WindowVisibilityWatcher(this);
    connect(visibility_, &WindowVisibilityWatcher::visibilityChanged, this, [this] { updateClock(); });
    clock_.setInterval(33);
    connect(&clock_, &QTimer::timeout, this, &ScanFrameArtwork::tick);
    // Must come last: it uses the overlay and the visibility watcher, and gives the view its first
    // size, layout and sweep position.
    setFramed(framed);
}

ScanFrameArtwork::~ScanFrameArtwork() = default;

void ScanFrameArtwork::setFramed(bool framed) {
    // There is no early return for an unchanged value: the constructor and setEdge both call this
    // with the current one to redo the geometry.
    framed_ = framed;
    const int side = static_cast<int>(std::ceil(framed_ ? kFramedScale * edge_ : edge_));
    setFixedSize(side, side);
    // toAlignedRect grows to whole pixels: with an edge of 100 the framed margin is 22.5, so the
    // subject spans 22 to 123 and is 101 pixels wide.
    if (subject_) subject_->setGeometry(pictureRect().toAlignedRect());
    overlay_->setGeometry(rect());
    overlay_->raise();
    updateClock();
    tick();
}

void ScanFrameArtwork::setEdge(double edge) {
    // NaN, infinite and negative edges all become 0, so the comparison below works and no size is
    // negative.
    edge = std::isfinite(edge) ? std::max(0.0, edge) : 0.0;
    if (edge == edge_) return;
    edge_ = edge;
    // Emptied before setFramed, whose tick then draws the subject afresh at its new size.
    picture_ = {};
    setFramed(framed_);
}

double ScanFrameArtwork::pictureLevel() const { return ScanXRay::pictureLevel(position_); }

bool ScanFrameArtwork::drawsXRay() const {
    const ViewEnvironment environment = KitEnvironment::of(this);
    return framed_ && ScanPlate::forEffect(environment.scanEffect, environment.colorScheme).has_value();
}

QRectF ScanFrameArtwork::pictureRect() const {
    const double side = framed_ ? kFramedScale * edge_ : edge_;
    const double margin = (side - edge_) / 2;
    return {margin, margin, edge_, edge_};
}

void ScanFrameArtwork::updateClock() {
    const bool run = framed_ && !KitEnvironment::of(this).reduceMotion && visibility_->isVisible();
    // Starting an active QTimer restarts its interval, so repeated calls would keep putting off
    // the next tick.
    if (run && !clock_.isActive()) clock_.start();
    if (!run) clock_.stop();
}

void ScanFrameArtwork::tick() {
    position_ = ScanXRay::sweepPosition(secondsSinceReferenceDate(), KitEnvironment::of(this).reduceMotion);
    refreshXRay();
    update();
    overlay_->update();
}

void ScanFrameArtwork::refreshXRay() {
    // The null image tells the overlay to draw no x-ray, so an earlier one does not linger when
    // the plate or the subject goes away.
    if (!drawsXRay() || !subject_) {
        xray_ = QImage();
        return;
    }
    const ViewEnvironment environment = KitEnvironment::of(this);
    // drawsXRay has just found a plate for this effect and scheme, so the optional holds a value.
    const ScanPlate plate = *ScanPlate::forEffect(environment.scanEffect, environment.colorScheme);
    // The picture is drawn once per size and look; each tick only x-rays it.
    // Only what the picture draws: a grab would lay it on the window's ground.
    if (picture_.width != subject_->width() || picture_.height != subject_->height()) {
        QImage picture(subject_->size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, and the places where the subject draws nothing must
        // stay clear.
        picture.fill(Qt::transparent);
        subject_->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        picture_ = pixelsOf(picture);
    }
    const ScanXRay::Pixels processed =
        ScanXRay::apply(picture_, pictureLevel(), edge_ * 0.055, environment.color(plate.lo),
                        environment.color(plate.hi), environment.color(plate.edge), 1);
    xray_ = imageOf(processed);
}

bool ScanFrameArtwork::event(QEvent* event) {
    if (event->type() == KitEnvironment::changeEventType()) {
        // An environment change can alter how the subject looks at the same size, which the size
        // check in refreshXRay would not notice. It can also switch Reduce Motion or the plate, so
        // the clock and the x-ray are brought up to date too.
        picture_ = {};
        updateClock();
        tick();
    }
    return QWidget::event(event);
}

void ScanFrameArtwork::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    overlay_->setGeometry(rect());
}

void ScanFrameArtwork::paintEvent(QPaintEvent*) {
    // Unframed, the subject child is all there is to see. Framed, this plate lies below it because
    // a parent paints before its children.
    if (!framed_) return;
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor plate = qcolor(tint_, environment);
    plate.setAlphaF(plate.alphaF() * 0.03);
    painter.fillPath(ContinuousShape::roundedRect(QRectF(rect()), kCornerShare * edge_), plate);
}

QPainterPath ScanFrameArtwork::viewfinderCorners(const QRectF& rect, double cornerRadius, double armLength) {
    const double side = std::min(rect.width(), rect.height());
    const double r = std::min(cornerRadius, side / 2);
    // The radius is cut first and the arm gets what is left. A rectangle of 142.5 with radius 26
    // and arm 13 keeps both; a radius of 80 is cut to 71.25 and leaves an arm of 0.
    const double a = std::max(0.0, std::min(armLength, side / 2 - r));
    QPainterPath path;
    const double minX = rect.left(), minY = rect.top(), maxX = rect.right(), maxY = rect.bottom();
    // Qt's arcs run counter-clockwise for positive sweeps, with y pointing down.
    path.moveTo(minX, minY + r + a);
    // Each corner is its own open subpath, going clockwise: arm, arc, arm. moveTo starts the next
    // one without a line between them.
    path.lineTo(minX, minY + r);
    // Starts at 180 degrees, the arc's leftmost point, where the arm has just ended, and turns
    // clockwise to its top. The other corners start at 90, 0 and 270 in the same way, so arcTo
    // adds no joining line.
    path.arcTo(QRectF(minX, minY, 2 * r, 2 * r), 180, -90);
    path.lineTo(minX + r + a, minY);
    path.moveTo(maxX - r - a, minY);
    path.lineTo(maxX - r, minY);
    path.arcTo(QRectF(maxX - 2 * r, minY, 2 * r, 2 * r), 90, -90);
    path.lineTo(maxX, minY + r + a);
    path.moveTo(maxX, maxY - r - a);
    path.lineTo(maxX, maxY - r);
    path.arcTo(QRectF(maxX - 2 * r, maxY - 2 * r, 2 * r, 2 * r), 0, -90);
    path.lineTo(maxX - r - a, maxY);
    path.moveTo(minX + r + a, maxY);
    path.lineTo(minX + r, maxY);
    path.arcTo(QRectF(minX, maxY - 2 * r, 2 * r, 2 * r), 270, -90);
    path.lineTo(minX, maxY - r - a);
    return path;
}

}  // namespace vantry
